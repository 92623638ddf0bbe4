// The login window's flow with no screen: input checks, focus and keys,
// pointer feedback, and the four ways of logging in against the platform
// peer, the registry store and the remembered login file.
#include <gtest/gtest.h>

#include "gatepass/cls_reg_edit.h"
#include "gatepass/login_layout.h"
#include "gatepass/md5_helper.h"
#include "platform/proc/shell_open.h"
#include "window_fixture.h"

namespace gatepass_window_test {
namespace {

using namespace gatepass;

// The flow on a stub host: what happens inside the window.
class FlowTest : public ::testing::Test {
  protected:
    // Builds a new flow on the same host and view, with the way and the other ways put into the
    // state first because the flow reads them on opening. Messages, closes and timer counts in
    // view_ run on from one Open to the next, so a test that opens twice has to clear them or
    // compare totals. The returned reference is good until the next Open.
    LoginFlow& Open(std::int16_t type = kAccountLogin, const std::string& other = "") {
        host_.state().SetLoginType(type);
        host_.state().SetOtherTypes(other);
        flow_ = std::make_unique<LoginFlow>(host_, view_, FixedMeasure);
        flow_->Open();
        return *flow_;
    }
    const FormControl& C(const char* name) { return flow_->model().at(name); }
    // Clicks the tip first, as a user would, to bring up the box and focus it. AccountChanged then
    // gets the box's whole new text, not a single keystroke.
    void TypeAccount(const std::string& text) {
        flow_->Click(ctl::kUserTip);
        flow_->AccountChanged(text);
    }
    void TypePassword(const std::string& text) {
        flow_->Click(ctl::kPwdTip);
        flow_->PasswordChanged(text);
    }

    // The flow is built on references to the host and the view, so both are declared before it and
    // outlive it.
    StubHost host_;
    RecordingView view_;
    std::unique_ptr<LoginFlow> flow_;
};

TEST_F(FlowTest, AccountChangeRuleTrimsChecksAndEmptiesThePassword) {
    Open();
    // The password goes in first, because the account change that follows has to empty it.
    TypePassword("secret");
    TypeAccount("  teacher01 ");
    EXPECT_EQ(C(ctl::kUserId).text, "teacher01");
    EXPECT_EQ(C(ctl::kPwd).text, "");
    EXPECT_TRUE(view_.messages.empty());

    // Each change is checked on its own and both texts contain a hyphen, so two changes give two
    // messages.
    flow_->AccountChanged("teacher-");
    flow_->AccountChanged("teacher-0");
    EXPECT_EQ(view_.Texts(), (std::vector<std::string>{"账号格式错误", "账号格式错误"}));
    EXPECT_EQ(view_.messages[0].icon, MessageIcon::kInformation);
    EXPECT_EQ(C(ctl::kUserId).colour, kErrorRed);
    // The red colour lasts until a change passes the check.
    flow_->AccountChanged("teacher");
    EXPECT_EQ(C(ctl::kUserId).colour, kWindowTextColour);

    view_.messages.clear();
    // Thirty characters is the longest account accepted; the 31st brings the message.
    flow_->AccountChanged(std::string(30, 'a'));
    EXPECT_TRUE(view_.messages.empty());
    flow_->AccountChanged(std::string(31, 'a'));
    EXPECT_EQ(view_.Texts(), std::vector<std::string>{"账号格式错误"});
    // An empty account counts as well formed, so clearing the box takes away the red without a
    // further complaint.
    flow_->AccountChanged("");
    EXPECT_EQ(C(ctl::kUserId).colour, kWindowTextColour);
}

TEST_F(FlowTest, LoginButtonChecksBeforeAnyRequest) {
    struct Case {
        std::string account, password, message, focus;
    };
    // The account is checked before the password. Three blanks are trimmed to nothing and so count
    // as no account. The bad passwords contain a blank, contain characters outside ASCII, or have
    // 21 characters, one over the limit.
    const Case cases[] = {
        {"", "", "请输入账号！", ctl::kUserId},
        {"   ", "x", "请输入账号！", ctl::kUserId},
        {"teacher01", "", "请输入密码！", ctl::kPwd},
        {"teacher01", "12 34", "密码输入错误！", ctl::kPwd},
        {"teacher01", "密码12", "密码输入错误！", ctl::kPwd},
        {"teacher01", std::string(21, 'x'), "密码输入错误！", ctl::kPwd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account + "/" + c.password);
        Open();
        // view_ is shared by all the cases, so messages of the one before have to go. The timer
        // count is not cleared: its 0 below covers every case so far.
        view_.messages.clear();
        if (!c.account.empty()) TypeAccount(c.account);
        if (!c.password.empty()) TypePassword(c.password);
        flow_->Click(ctl::kUserTip);  // the focus leaves the password box
        flow_->Click(ctl::kLogin);
        // Must be fatal, since back() on an empty vector is undefined.
        ASSERT_FALSE(view_.messages.empty());
        EXPECT_EQ(view_.messages.back().text, c.message);
        EXPECT_EQ(flow_->focused(), c.focus);
        // An empty box had given way to its tip, so moving the focus there also has to show the
        // box again.
        EXPECT_TRUE(C(c.focus.c_str()).visible);
        // A login begins with a timer start, so a count of 0 means that the check stopped it
        // before any request.
        EXPECT_EQ(view_.timer_starts, 0);
    }
    EXPECT_TRUE(host_.logins.empty());
}

TEST_F(FlowTest, FocusPicturesTipsAndKeys) {
    Open();
    // A click on the frame counts as a click into its box. Picture 107 is the frame with the
    // focus, 106 the one without.
    flow_->Click(ctl::kBoxUser);
    EXPECT_EQ(flow_->focused(), ctl::kUserId);
    EXPECT_EQ(C(ctl::kBoxUser).picture, "107");
    EXPECT_FALSE(C(ctl::kUserTip).visible);
    // Tab in the account box moves to the password box; an empty account
    // box gives way to its tip again.
    flow_->KeyPress(kKeyTab);
    EXPECT_EQ(flow_->focused(), ctl::kPwd);
    EXPECT_EQ(C(ctl::kBoxUser).picture, "106");
    EXPECT_EQ(C(ctl::kBoxPwd).picture, "107");
    EXPECT_TRUE(C(ctl::kUserTip).visible);
    EXPECT_FALSE(C(ctl::kUserId).visible);
    // Tab in the password box keeps the focus there.
    flow_->KeyPress(kKeyTab);
    EXPECT_EQ(flow_->focused(), ctl::kPwd);
    // An empty name means that no control has the focus. The password box is still empty, so its
    // tip returns.
    flow_->FocusChanged("");
    EXPECT_EQ(C(ctl::kBoxPwd).picture, "106");
    EXPECT_TRUE(C(ctl::kPwdTip).visible);
    // Enter logs in (here: asks for the account).
    flow_->KeyPress(kKeyEnter);
    EXPECT_EQ(view_.Texts(), std::vector<std::string>{"请输入账号！"});
}

TEST_F(FlowTest, RememberToggleAndTheRememberedLogin) {
    // The fields are the account, the password digest and the remember flag. The digest has 32
    // characters, the length of an MD5 in hex.
    host_.record = {"teacher01", std::string(32, 'a'), 1};
    Open();
    EXPECT_EQ(C(ctl::kUserId).text, "teacher01");
    EXPECT_TRUE(C(ctl::kUserId).visible);
    EXPECT_FALSE(C(ctl::kUserTip).visible);
    EXPECT_EQ(C(ctl::kPwd).text, std::string(32, 'a'));
    EXPECT_TRUE(C(ctl::kPwd).visible);
    EXPECT_EQ(flow_->RememberedDigest(), std::string(32, 'a'));
    EXPECT_EQ(flow_->remember_state(), 1);
    EXPECT_EQ(C(ctl::kRememberBox).picture, "CB_Checked");

    // The caption and the box switch the same state, so the click on the box below undoes this
    // one.
    flow_->Click(ctl::kRememberCaption);
    EXPECT_EQ(flow_->remember_state(), 0);
    EXPECT_EQ(C(ctl::kRememberBox).picture, "CB");
    flow_->Click(ctl::kRememberBox);
    EXPECT_EQ(flow_->remember_state(), 1);
    EXPECT_EQ(C(ctl::kRememberBox).picture, "CB_Checked");

    // The stored digest goes out unchanged, longer than 20 characters.
    flow_->Click(ctl::kLogin);
    // The click only marks the flow busy, locks the controls and starts the timer. The login
    // itself is made in LoginTimerTick.
    EXPECT_TRUE(flow_->busy());
    for (const char* name : {ctl::kUserId, ctl::kPwd, ctl::kRememberBox, ctl::kRememberCaption,
                             ctl::kLogin, ctl::kClose})
        EXPECT_FALSE(C(name).enabled) << name;
    // This link is hidden while the login runs, not just disabled like the others.
    EXPECT_FALSE(C(ctl::kGetPwd).visible);
    flow_->LoginTimerTick();
    flow_->LoginTimerTick();  // one step per start
    // The stub notes account, digest and remember flag with bars between them. One entry after two
    // ticks shows that the second tick did nothing.
    EXPECT_EQ(host_.logins, std::vector<std::string>{"teacher01|" + std::string(32, 'a') + "|1"});

    // After an edit of the password box the typed text is hashed.
    flow_->PasswordChanged("654321");
    // Without this reset the old digest would go out in place of the newly typed password.
    EXPECT_EQ(flow_->RememberedDigest(), "");
    flow_->Click(ctl::kLogin);
    flow_->LoginTimerTick();
    EXPECT_EQ(host_.logins.back(), "teacher01|digest-of-654321|1");
    // A change of the account empties a remembered password as well.
    host_.record = {"teacher01", std::string(32, 'b'), 1};
    Open();
    // The box holds the other account's digest here, which must not be sent with the new name.
    flow_->AccountChanged("teacher02");
    EXPECT_EQ(C(ctl::kPwd).text, "");
    EXPECT_EQ(flow_->RememberedDigest(), "");
}

TEST_F(FlowTest, PointerFeedbackAndDrag) {
    // With "2,3" the first slot offers way 2 and the second way 3, hence the pictures Type2 and
    // Type3 below.
    Open(kAccountLogin, "2,3");
    flow_->Click(ctl::kSelect);
    EXPECT_TRUE(C(ctl::kList).visible);
    // The second argument tells whether the left button is held.
    flow_->PointerMove(ctl::kClose, false);
    EXPECT_EQ(C(ctl::kClose).picture, "103");
    flow_->PointerMove(ctl::kSelect, false);
    EXPECT_EQ(C(ctl::kSelect).picture, "OSel_Hover");
    // Entering a slot resets the arrow and the other slot, so at most one entry of the list looks
    // hovered.
    flow_->PointerMove(ctl::kSlot2, false);
    EXPECT_EQ(C(ctl::kSelect).picture, "OSel");
    EXPECT_EQ(C(ctl::kSlot2).picture, "Type3_Hover");
    EXPECT_EQ(C(ctl::kSlot1).picture, "Type2");
    flow_->PointerMove(ctl::kSlot1, false);
    EXPECT_EQ(C(ctl::kSlot1).picture, "Type2_Hover");
    EXPECT_EQ(C(ctl::kSlot2).picture, "Type3");
    EXPECT_EQ(C(ctl::kClose).picture, "103");  // slots reset no close button
    flow_->MouseDown(ctl::kLogin);
    EXPECT_EQ(C(ctl::kLogin).picture, "105");
    // An empty name stands for the window's background. Moving there puts all the changed pictures
    // back, even that of the login button, which had been pressed and not released.
    flow_->PointerMove("", false);
    EXPECT_EQ(C(ctl::kClose).picture, "102");
    EXPECT_EQ(C(ctl::kLogin).picture, "104");
    EXPECT_EQ(C(ctl::kSlot1).picture, "Type2");
    flow_->PointerMove(ctl::kLogin, false);
    flow_->MouseUp(ctl::kLogin);
    EXPECT_EQ(C(ctl::kLogin).picture, "104");
    flow_->PointerMove(ctl::kClose, false);
    flow_->PointerMove(ctl::kTopBG, false);
    EXPECT_EQ(C(ctl::kClose).picture, "102");
    EXPECT_EQ(view_.drags, 0);

    // Only the background and the top band start a drag, and only with the left button.
    flow_->PointerMove(ctl::kTitle, true);
    // The button is held in both moves, but the title and the login button are not places to drag
    // from.
    flow_->PointerMove(ctl::kLogin, true);
    EXPECT_EQ(view_.drags, 0);
    flow_->PointerMove(ctl::kTopBG, true);
    flow_->PointerMove("", true);
    // One drag came from the top band and one from the background.
    EXPECT_EQ(view_.drags, 2);

    // The background closes the open list; the arrow toggles it.
    flow_->Click("");
    EXPECT_FALSE(C(ctl::kList).visible);
    flow_->Click(ctl::kSelect);
    flow_->Click(ctl::kSelect);
    EXPECT_FALSE(C(ctl::kList).visible);
}

TEST_F(FlowTest, ChoosingASlotSwitchesTheWay) {
    // One offered way gives a list of one slot, 31 pixels high; its bottom edge stays at 269, so
    // its top is 269 - 31 = 238.
    Open(kAccountLogin, "2");
    EXPECT_EQ(C(ctl::kList).top, 238);
    flow_->Click(ctl::kSelect);
    // The slot is looked up in the offered ways: the first entry of "2" is way 2, the card login.
    flow_->Click(ctl::kSlot1);
    EXPECT_EQ(host_.state().LoginType(), kCardLogin);
    EXPECT_FALSE(C(ctl::kLogin).visible);
    EXPECT_FALSE(C(ctl::kSelect).visible);
    EXPECT_TRUE(C(ctl::kBack).visible);
    // In the card layout Enter and Tab do nothing.
    flow_->KeyPress(kKeyEnter);
    flow_->KeyPress(kKeyTab);
    EXPECT_TRUE(view_.messages.empty());
    EXPECT_FALSE(C(ctl::kUserId).visible);
    EXPECT_EQ(view_.closes, 0);

    Open(kAccountLogin, "3,4");
    TypePassword("abc");
    flow_->Click(ctl::kSelect);
    // The second entry of "3,4" is way 4, the any-text login.
    flow_->Click(ctl::kSlot2);
    EXPECT_EQ(host_.state().LoginType(), kAnyTextLogin);
    EXPECT_EQ(C(ctl::kPwd).text, "");  // the password box is emptied
    EXPECT_EQ(C(ctl::kPwdTip).text, "请输入任意字符");
    // The password frame moves up from 139 in the account layout, as there is no account box above
    // it.
    EXPECT_EQ(C(ctl::kBoxPwd).top, 124);
}

TEST_F(FlowTest, AnyTextAcceptsASingleBlank) {
    Open(kAnyTextLogin);
    flow_->Click(ctl::kLogin);
    EXPECT_EQ(view_.Texts(), std::vector<std::string>{"请输入任意字符"});
    EXPECT_EQ(flow_->focused(), ctl::kPwd);
    flow_->PasswordChanged(" ");
    // Any text but the empty one will do: the blank is neither trimmed nor held against the
    // password pattern. The login succeeds within the key press, without a timer tick.
    flow_->KeyPress(kKeyEnter);
    EXPECT_TRUE(host_.state().LoginSucceeded());
    EXPECT_EQ(view_.closes, 1);
    EXPECT_TRUE(flow_->closed());

    // A way the window does not know shows the any-text layout but logs nobody in.
    host_.state().SetLoginSucceeded(false);
    // The success flag lives in the host's state and outlasts the flow, so it was cleared by hand;
    // otherwise the check below would see the earlier login.
    Open(7);
    TypePassword("x");
    flow_->Click(ctl::kLogin);
    EXPECT_FALSE(host_.state().LoginSucceeded());
}

TEST_F(FlowTest, CloseButtonUnloadsWithoutLogin) {
    Open();
    flow_->Click(ctl::kClose);
    EXPECT_EQ(view_.closes, 1);
    EXPECT_GE(view_.timer_stops, 1);
    EXPECT_FALSE(host_.state().LoginSucceeded());
    // While a login runs the close button is disabled.
    Open();
    TypeAccount("teacher01");
    TypePassword("123456");
    flow_->Click(ctl::kLogin);
    // No timer tick has run, so the login is still under way and this click is ignored. The count
    // of 1 below is the close of the first window.
    flow_->Click(ctl::kClose);
    EXPECT_EQ(view_.closes, 1);
}

// The flow on the real login session, against the peer.
class SessionFlowTest : public SessionTest {
  protected:
    // Unlike the stub fixture's Open, this one clears the success flag and empties the view, so
    // every window starts with counts of zero. The view is emptied before the flow is built,
    // because opening may already report to it.
    LoginFlow& Open(std::int16_t type = kAccountLogin, const std::string& other = "") {
        state().SetLoginSucceeded(false);
        state().SetLoginType(type);
        state().SetOtherTypes(other);
        view_ = RecordingView{};
        flow_ = std::make_unique<LoginFlow>(session(), view_, FixedMeasure);
        flow_->Open();
        return *flow_;
    }
    // Runs one whole login, from typing to the answer, since the tick does not return before the
    // request is settled. An empty account leaves the one in the box untouched. The check for
    // exactly one timer start allows a single call for each Open.
    void Login(const std::string& account, const std::string& password) {
        if (!account.empty()) {
            flow_->Click(ctl::kUserTip);
            flow_->AccountChanged(account);
        }
        flow_->Click(ctl::kPwdTip);
        flow_->PasswordChanged(password);
        flow_->Click(ctl::kLogin);
        ASSERT_EQ(view_.timer_starts, 1);
        flow_->LoginTimerTick();
    }
    // The state after a failed login: all that the running login had locked is enabled again, the
    // recovery link is back, and the window has neither closed nor logged anyone in.
    void ExpectEnteringAgain() {
        EXPECT_FALSE(flow_->busy());
        for (const char* name : {ctl::kUserId, ctl::kPwd, ctl::kRememberBox, ctl::kRememberCaption,
                                 ctl::kLogin, ctl::kClose, ctl::kGetPwd})
            EXPECT_TRUE(flow_->model().at(name).enabled) << name;
        EXPECT_TRUE(flow_->model().at(ctl::kGetPwd).visible);
        EXPECT_EQ(view_.closes, 0);
        EXPECT_FALSE(state().LoginSucceeded());
    }

    RecordingView view_;
    std::unique_ptr<LoginFlow> flow_;
};

TEST_F(SessionFlowTest, AccountLoginSucceedsAndIsRemembered) {
    Open();
    // Nothing is remembered yet and the box starts off, so one click turns it on.
    flow_->Click(ctl::kRememberBox);
    Login("teacher01", "123456");
    EXPECT_TRUE(state().LoginSucceeded());
    EXPECT_EQ(view_.closes, 1);
    EXPECT_TRUE(view_.messages.empty());
    EXPECT_EQ(state().Token().rfind("tk", 0), 0u) << state().Token();
    EXPECT_EQ(state().user().UserName, "王老师");
    const std::vector<std::string> params = LastLoginParams();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(params.size(), 7u);
    EXPECT_EQ(params[0], "teacher01");
    // The digest goes to the service, not the typed password.
    EXPECT_EQ(params[1], GetPasswordDigest("123456"));
    EXPECT_EQ(params[2], "D00");
    // The comparison is exact: the blank before the digit is part of what is sent.
    EXPECT_EQ(params[3], " 1");
    EXPECT_EQ(params[4], "10.0.0.7");

    // The remembered file holds the account and digest; the next window
    // shows them and logs in with the stored digest.
    const LoginInfoRecord record = session().ReadLoginInfo();
    EXPECT_EQ(record, (LoginInfoRecord{"teacher01", GetPasswordDigest("123456"), 1}));
    Open();
    // The box holds the digest itself. The login below must send it as it is; hashing it again
    // would give a different value.
    EXPECT_EQ(flow_->model().at(ctl::kPwd).text, GetPasswordDigest("123456"));
    flow_->Click(ctl::kLogin);
    flow_->LoginTimerTick();
    EXPECT_TRUE(state().LoginSucceeded());
    EXPECT_EQ(LastLoginParams()[1], GetPasswordDigest("123456"));

    // Remember-password off: the account comes back, the password does not.
    Open();
    // The box opens ticked from the record, so this click turns remembering off. Login is then
    // given no account and keeps the remembered one.
    flow_->Click(ctl::kRememberBox);
    Login("", "123456");
    ASSERT_TRUE(state().LoginSucceeded());
    EXPECT_EQ(session().ReadLoginInfo().RememberPassword, 0);
    Open();
    EXPECT_EQ(flow_->model().at(ctl::kUserId).text, "teacher01");
    EXPECT_EQ(flow_->model().at(ctl::kPwd).text, "");
    EXPECT_TRUE(flow_->model().at(ctl::kPwdTip).visible);
}

TEST_F(SessionFlowTest, ServiceRefusalsKeepTheWindowOpen) {
    struct Case {
        std::string account, password, body, message;
        bool focus_account;
    };
    // An empty body leaves the reply to the peer, and " " stands for an empty reply. With status
    // 0, the second part is a code and a text: 4|AB%2FCD is decoded and put in lower case, which
    // gives the address ab/cd in the message for a login elsewhere, while the text of code 9 is
    // shown by itself as "account locked".
    const Case cases[] = {
        {"elsewhere01", "123456", "", "账号：elsewhere01已在IP为[10.20.30.40]的电脑上登录！", true},
        {"teacher01", "wrong1", "", "用户名或密码错误", true},
        {"teacher01", "123456", " ", "登录异常，请重新再试！", false},
        {"teacher01", "123456", "{\"status\":1},{2|x}", "登录异常，请重新再试！", false},
        {"teacher01", "123456", "{\"status\":0},{4|AB%2FCD}",
         "账号：teacher01已在IP为[ab/cd]的电脑上登录！", true},
        {"teacher01", "123456", "{\"status\":0},{9|Account%20LOCKED}", "account locked", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.empty() ? c.account : c.body);
        ASSERT_TRUE(Peer().Reset());
        // The blank is only a marker in the table; the peer really answers with nothing.
        if (!c.body.empty()) Answer("Login", c.body == " " ? "" : c.body);
        Open();
        Login(c.account, c.password);
        ASSERT_EQ(view_.messages.size(), 1u);
        EXPECT_EQ(view_.messages[0].text, c.message);
        // Only the general failure carries the program's name as its title; refusals with a reason
        // have the friendlier one.
        EXPECT_EQ(view_.messages[0].title,
                  c.message == "登录异常，请重新再试！" ? "Gatepass" : "温馨提示");
        ExpectEnteringAgain();
        // For the general failures the table makes no demand on the focus.
        if (c.focus_account) {
            EXPECT_EQ(flow_->focused(), ctl::kUserId);
        }
    }
}

TEST_F(SessionFlowTest, UnreadableRepliesAndUsersShowAMessage) {
    // Status 0 promises a result, but {1} has no bar and no text after its code, so the reply
    // cannot be taken apart.
    Answer("Login", "{\"status\":0},{1}");
    Open();
    Login("teacher01", "123456");
    ASSERT_EQ(view_.messages.size(), 1u);
    // Only the beginning is compared, as the rest describes the failure and may vary.
    EXPECT_EQ(view_.messages[0].text.rfind("登录异常，请重新再试：LoginForm -- ", 0), 0u)
        << view_.messages[0].text;
    ExpectEnteringAgain();

    // The service takes the login but the user cannot be read.
    ASSERT_TRUE(Peer().Reset());
    // The peer accepts the login itself, but status 1 for the user makes the whole login fail, so
    // nobody is left half logged in.
    Answer("GetUserInfo", "{\"status\":1},{}");
    Open();
    Login("teacher01", "123456");
    EXPECT_EQ(view_.Texts(), std::vector<std::string>{"登录异常，请重新再试！"});
    ExpectEnteringAgain();
}

TEST_F(SessionFlowTest, PassPhraseAgainstTheRegistryStore) {
    Open(kPassPhraseLogin);
    flow_->Click(ctl::kLogin);
    EXPECT_EQ(view_.Texts(), std::vector<std::string>{"请输入口令"});
    // No value: always wrong.
    flow_->PasswordChanged("abc");
    flow_->Click(ctl::kLogin);
    EXPECT_EQ(view_.messages.back().text, "口令错误，请重新输入！");

    // Works on the fixture's directory, where the session's registry store lies, so the flow sees
    // what is written here.
    Cls_RegEdit registry(dir_.path());
    ASSERT_TRUE(registry.SetStringValueCR(kLoginKey, "LoginPwd", "Open-Sesame"));
    // Wrong case, one character short, one blank too many: the phrase is compared exactly and not
    // trimmed.
    for (const char* typed : {"open-sesame", "Open-Sesam", "Open-Sesame "}) {
        flow_->PasswordChanged(typed);
        flow_->Click(ctl::kLogin);
        EXPECT_EQ(view_.messages.back().text, "口令错误，请重新输入！") << typed;
        EXPECT_EQ(flow_->focused(), ctl::kPwd);
    }
    EXPECT_FALSE(state().LoginSucceeded());
    // The same window is used again, so a wrong phrase must leave it ready for another try.
    flow_->PasswordChanged("Open-Sesame");
    flow_->Click(ctl::kLogin);
    EXPECT_TRUE(state().LoginSucceeded());
    EXPECT_EQ(view_.closes, 1);
    // The pass phrase is decided on this machine; the service gets no login request.
    EXPECT_TRUE(Calls("Login").empty());

    // A number is not text and never matches.
    ASSERT_TRUE(registry.SetLongValueCR(kLoginKey, "LoginPwd", 1234));
    Open(kPassPhraseLogin);
    flow_->Click(ctl::kPwdTip);
    flow_->PasswordChanged("1234");
    flow_->Click(ctl::kLogin);
    EXPECT_FALSE(state().LoginSucceeded());
}

TEST_F(SessionFlowTest, RecoveryLinkOpensOnlyAWebAddress) {
    std::vector<std::string> opened;
    // Notes each target instead of opening it, and reports success to the flow.
    crest::proc::SetShellOpenerForTesting([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    Open();
    flow_->Click(ctl::kGetPwd);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Peer().BaseUrl() + "/UserMgr/Login/GetPwdBack/CheckUserID.aspx");
    EXPECT_TRUE(view_.messages.empty());
    EXPECT_EQ(view_.closes, 0);

    // Two other schemes, text before the scheme, a blank in the host and an empty host. None is
    // handed to the opener, so the count stays at the 1 from above.
    for (const char* addr :
         {"file:///etc/", "javascript:alert(1)//", "-n http://x/", "http://a b/", "http:///x/"}) {
        state().SetServerAddr(addr);
        flow_->Click(ctl::kGetPwd);
    }
    EXPECT_EQ(opened.size(), 1u);
    // The scheme is recognised in any case, and the address is passed on as it was written.
    state().SetServerAddr("HTTPS://platform.example/");
    flow_->Click(ctl::kGetPwd);
    EXPECT_EQ(opened.back(), "HTTPS://platform.example/UserMgr/Login/GetPwdBack/CheckUserID.aspx");
    // The opener refers to the local vector, so it has to be removed before the test returns.
    crest::proc::SetShellOpenerForTesting({});
}

}  // namespace
}  // namespace gatepass_window_test
