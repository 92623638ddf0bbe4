// The login window's layouts, title rule, fonts, patterns and messages, on
// the flow's model with no screen.
#include <gtest/gtest.h>

#include <tuple>

#include "gatepass/login_input_check.h"
#include "gatepass/login_layout.h"
#include "gatepass/login_messages.h"
#include "window_fixture.h"

namespace gatepass_window_test {
namespace {

using namespace gatepass;

// The expected position of one control. A negative width or height means that the size is not
// checked, for controls whose size is of no interest in that test.
struct Place {
    const char* control;
    int left, top, width, height;
};

class LayoutTest : public ::testing::Test {
  protected:
    // Way, other ways and title go into the state before the flow opens, since the layout is built
    // from them. An empty title, the default here, selects the built-in one.
    LoginFlow& Open(std::int16_t type, const std::string& other, const std::string& title = "") {
        host_.state().SetLoginType(type);
        host_.state().SetOtherTypes(other);
        host_.state().SetTitle(title);
        flow_ = std::make_unique<LoginFlow>(host_, view_, FixedMeasure);
        flow_->Open();
        return *flow_;
    }
    const FormControl& C(const char* name) { return flow_->model().at(name); }
    void ExpectPlaces(const std::vector<Place>& places) {
        for (const Place& p : places) {
            SCOPED_TRACE(p.control);
            EXPECT_EQ(C(p.control).left, p.left);
            EXPECT_EQ(C(p.control).top, p.top);
            if (p.width >= 0) {
                EXPECT_EQ(C(p.control).width, p.width);
            }
            if (p.height >= 0) {
                EXPECT_EQ(C(p.control).height, p.height);
            }
        }
    }
    // Lists what a user would see: a control counts only if its own flag and that of its parent
    // are set, so slots in a closed list are left out. It looks one parent up and no further. The
    // names come in the model's order, which the expected lists have to follow.
    std::vector<std::string> Visible() {
        std::vector<std::string> out;
        for (const std::string& n : flow_->model().Names()) {
            const FormControl& c = C(n.c_str());
            if (c.visible && (c.parent.empty() || C(c.parent.c_str()).visible)) out.push_back(n);
        }
        return out;
    }

    StubHost host_;
    RecordingView view_;
    std::unique_ptr<LoginFlow> flow_;
};

TEST_F(LayoutTest, AccountLayoutStandsAtItsTable) {
    Open(kAccountLogin, "");
    // The link is placed from the right: the password frame ends at 100 + 240 = 340, so a text 40
    // pixels wide starts at 300.
    const int get_pwd = 10 * 4;  // "忘记密码" in the fixed measure
    ExpectPlaces({{ctl::kBoxUser, 100, 91, 240, 36},
                  {ctl::kUserIcon, 108, 99, 17, 19},
                  {ctl::kUserId, 132, 99, 205, 18},
                  {ctl::kUserTip, 132, 97, 140, 16},
                  {ctl::kBoxPwd, 100, 139, 240, 36},
                  {ctl::kPwdIcon, 108, 147, 17, 19},
                  {ctl::kPwd, 132, 149, 205, 18},
                  {ctl::kPwdTip, 132, 147, 70, 16},
                  {ctl::kRememberBox, 100, 183, 14, 14},
                  {ctl::kRememberCaption, 119, 182, 40, 16},
                  {ctl::kGetPwd, 340 - get_pwd, 182, get_pwd, 16},
                  {ctl::kLogin, 95, 211, 250, 50},
                  {ctl::kTopBG, 0, 0, 440, 48},
                  {ctl::kClose, 406, 0, 34, 34}});
    // The pictures at rest: frame without focus, button not pressed, box not ticked.
    EXPECT_EQ(C(ctl::kBoxUser).picture, "106");
    EXPECT_EQ(C(ctl::kLogin).picture, "104");
    EXPECT_EQ(C(ctl::kRememberBox).picture, "CB");
    EXPECT_EQ(C(ctl::kPwdTip).text, "请输入登录密码");
    EXPECT_EQ(C(ctl::kPwd).tooltip, "请输入登录密码");
    // With no remembered login both boxes show their tips; no selector at all.
    EXPECT_EQ(Visible(), (std::vector<std::string>{
                             ctl::kTopBG, ctl::kTitle, ctl::kClose, ctl::kBoxUser, ctl::kUserIcon,
                             ctl::kUserTip, ctl::kBoxPwd, ctl::kPwdIcon, ctl::kPwdTip,
                             ctl::kRememberBox, ctl::kRememberCaption, ctl::kGetPwd, ctl::kLogin}));
}

TEST_F(LayoutTest, ForgotLinkKeepsItsRightEdgeOnThePasswordFrame) {
    // Widths of 13, 52 and 117 pixels give left edges of 327, 288 and 223, each ending at 340.
    for (int chars : {1, 4, 9}) {
        // Only the link is measured differently; the other controls keep the fixed measure.
        LoginFormModel m([chars](const std::string& control, const std::string& text) {
            return control == ctl::kGetPwd ? TextSize{chars * 13, 16} : FixedMeasure(control, text);
        });
        // Called on a bare model, so the rule is shown to hold without a flow or host.
        PlaceAccountLayout(m);
        EXPECT_EQ(m.Right(ctl::kGetPwd), m.Right(ctl::kBoxPwd)) << chars;
        EXPECT_EQ(m.Right(ctl::kGetPwd), 340);
    }
}

TEST_F(LayoutTest, TitleRule) {
    // Each row gives the title, the text shown, its left and top, and the title kept in the state.
    // A title ending in "登录" is shown with a hyphen before that word, even when it is the whole
    // title, while the state keeps it without one. Other titles are shown as they are. An empty
    // title is replaced by the default, which has its own position and is also written to the
    // state, hyphen included.
    const std::tuple<std::string, std::string, int, int, std::string> cases[] = {
        {"Aulora教学系统登录", "Aulora教学系统-登录", 55, 15, "Aulora教学系统登录"},
        {"班级管理", "班级管理", 55, 15, "班级管理"},
        {"登", "登", 55, 15, "登"},
        {"登录", "-登录", 55, 15, "登录"},
        {"", "CorvelAulora-登录", 53, 17, "CorvelAulora-登录"},
    };
    for (const auto& [title, shown, left, top, kept] : cases) {
        SCOPED_TRACE(title);
        Open(kAccountLogin, "", title);
        EXPECT_EQ(C(ctl::kTitle).text, shown);
        EXPECT_EQ(C(ctl::kTitle).left, left);
        EXPECT_EQ(C(ctl::kTitle).top, top);
        EXPECT_EQ(host_.state().Title(), kept);
        // The close button stays put whatever the title's length.
        EXPECT_EQ(C(ctl::kClose).left, 406);
    }
}

TEST_F(LayoutTest, FontsScaleWithTheScreenAndKeepTheirPixels) {
    // Each row gives the control, its points at 96 dpi and its points at 120 dpi. The size shrinks
    // by 96/120, so 12 becomes 9.6, 10.5 becomes 8.4 and 9 becomes 7.2.
    const std::tuple<const char*, double, double> cases[] = {
        {ctl::kUserId, 12, 9.6},         {ctl::kPwd, 12, 9.6},
        {ctl::kUserTip, 10.5, 8.4},      {ctl::kPwdTip, 10.5, 8.4},
        {ctl::kRememberCaption, 9, 7.2}, {ctl::kGetPwd, 9, 7.2},
        {ctl::kBack, 10.5, 8.4},         {ctl::kOther, 10.5, 8.4},
        {ctl::kTitle, 12, 9.6},
    };
    for (const auto& [control, nominal, at120] : cases) {
        SCOPED_TRACE(control);
        const LoginFont f = FontOf(control);
        EXPECT_DOUBLE_EQ(f.nominal_points, nominal);
        EXPECT_DOUBLE_EQ(ScaledPointSize(nominal, 96), nominal);
        // Compared with a tolerance, because values such as 9.6 have no exact binary form.
        EXPECT_NEAR(ScaledPointSize(nominal, 120), at120, 1e-9);
        EXPECT_EQ(FontPixelSize(nominal, 120), FontPixelSize(nominal, 96));
    }
    EXPECT_TRUE(FontOf(ctl::kTitle).bold);
    EXPECT_TRUE(FontOf(ctl::kGetPwd).underline);
    // 12 points at 72 to the inch are 12 * 96 / 72 = 16 pixels; at 120 dpi, 9.6 * 120 / 72 gives
    // 16 again.
    EXPECT_EQ(FontPixelSize(12, 96), 16);
}

TEST_F(LayoutTest, SelectorRowAndListGrowUpwards) {
    // lbOther "其它登录方式:" is 7 characters: 70 pixels in the fixed measure.
    const std::tuple<std::string, int, int, int, std::vector<std::string>> cases[] = {
        {"2", 238, 31, 1, {"Type2"}},
        {"3,4", 213, 56, 2, {"Type3", "Type4"}},
        {"2,3,4", 188, 81, 3, {"Type2", "Type3", "Type4"}},
        {"4,2", 213, 56, 2, {"Type4", "Type2"}},
    };
    for (const auto& [other, top, height, n, pictures] : cases) {
        SCOPED_TRACE(other);
        Open(kAccountLogin, other);
        EXPECT_TRUE(C(ctl::kOther).visible);
        EXPECT_TRUE(C(ctl::kSelect).visible);
        // The list starts closed, yet its place, size and pictures are already set, so opening it
        // only has to show it.
        EXPECT_FALSE(C(ctl::kList).visible);
        EXPECT_EQ(C(ctl::kOther).colour, kCaptionGrey);
        ExpectPlaces({{ctl::kOther, 250, 270, 70, 16},
                      {ctl::kSelect, 340, 275, 56, 12},
                      {ctl::kList, 344, top, 85, height},
                      {ctl::kSlot1, 1, 1, 83, 25},
                      {ctl::kBack, 320, 270, -1, -1}});
        EXPECT_EQ(C(ctl::kList).picture, "TypeBox" + std::to_string(n));
        // This fixed edge is what makes a longer list grow upwards.
        EXPECT_EQ(C(ctl::kList).top + C(ctl::kList).height, 269);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(C(kSlotNames[k]).visible, k < n) << k;
            // pictures holds only n entries, so the unused slots must not index into it.
            if (k < n) {
                EXPECT_EQ(C(kSlotNames[k]).picture, pictures[k]);
            }
            // All three slots have their place, at 1, 26 and 51, including those that are not
            // offered.
            EXPECT_EQ(C(kSlotNames[k]).top, 1 + 25 * k);
        }
    }
    // Entries other than 2, 3 and 4, and a fourth one, are not offered.
    EXPECT_EQ(OfferedWays("2,9,x,3,4,2"), (std::vector<std::int16_t>{2, 3, 4}));
    // No offered way means no selector, as in the account layout test.
    EXPECT_TRUE(OfferedWays("").empty());
}

TEST_F(LayoutTest, OtherWaysOpenInTheirLayouts) {
    // In the order of the model's names, to match Visible. There is no account box, remember box
    // or recovery link here.
    const std::vector<std::string> password_only = {ctl::kTopBG,  ctl::kTitle,   ctl::kClose,
                                                    ctl::kBoxPwd, ctl::kPwdIcon, ctl::kPwdTip,
                                                    ctl::kLogin,  ctl::kBack};
    // Way 7 is unknown and falls back to the any-text layout and its tip.
    const std::tuple<std::int16_t, std::string> cases[] = {
        {kPassPhraseLogin, "请输入口令"},
        {kAnyTextLogin, "请输入任意字符"},
        {7, "请输入任意字符"},
    };
    for (const auto& [type, tip] : cases) {
        SCOPED_TRACE(type);
        // Three other ways are offered, but the selector still does not show: outside the account
        // layout the back link takes its place.
        Open(type, "2,3,4");
        EXPECT_EQ(Visible(), password_only);
        // The password row stands 15 pixels higher than in the account layout, 124 against 139,
        // and the login button 26 higher, 185 against 211. The tip's size is left open because its
        // text differs between the ways.
        ExpectPlaces({{ctl::kBoxPwd, 100, 124, 240, 36},
                      {ctl::kPwdIcon, 108, 132, 17, 19},
                      {ctl::kPwd, 132, 134, 205, 18},
                      {ctl::kPwdTip, 132, 132, -1, -1},
                      {ctl::kLogin, 95, 185, 250, 50},
                      {ctl::kBack, 320, 270, 60, 16}});
        EXPECT_EQ(C(ctl::kBoxPwd).picture, "106");
        EXPECT_EQ(C(ctl::kPwdIcon).picture, "Pwd");
        EXPECT_EQ(C(ctl::kLogin).picture, "104");
        EXPECT_EQ(C(ctl::kPwdTip).text, tip);
        EXPECT_EQ(C(ctl::kPwdTip).tooltip, tip);
        EXPECT_EQ(C(ctl::kPwd).tooltip, tip);
    }
    // The card layout has no box and no login button, only the top band, its title and close
    // button, and the way back.
    Open(kCardLogin, "2,3");
    EXPECT_EQ(Visible(),
              (std::vector<std::string>{ctl::kTopBG, ctl::kTitle, ctl::kClose, ctl::kBack}));
}

TEST_F(LayoutTest, BackLinkRestoresTheAccountTable) {
    // The window never showed the account layout before, so the back link has to place everything
    // from the table and cannot rely on earlier positions.
    Open(kPassPhraseLogin, "3,4");
    flow_->Click(ctl::kBack);
    EXPECT_EQ(host_.state().LoginType(), kAccountLogin);
    ExpectPlaces({{ctl::kBoxPwd, 100, 139, 240, 36},
                  {ctl::kPwdIcon, 108, 147, 17, 19},
                  {ctl::kPwd, 132, 149, 205, 18},
                  {ctl::kPwdTip, 132, 147, 70, 16},
                  {ctl::kLogin, 95, 211, 250, 50}});
    EXPECT_EQ(C(ctl::kPwdTip).text, "请输入登录密码");
    EXPECT_FALSE(C(ctl::kBack).visible);
    EXPECT_TRUE(C(ctl::kOther).visible);
    EXPECT_TRUE(C(ctl::kSelect).visible);
    // The offered ways survive the switch, so the first slot is still way 3.
    EXPECT_EQ(C(ctl::kSlot1).picture, "Type3");
}

TEST(InputPatterns, AccountAndPassword) {
    // Letters, digits and underscores, up to 30 of them. The empty text passes, as the login
    // button reports a missing account with a message of its own.
    const std::pair<std::string, bool> accounts[] = {
        {"teacher01", true},
        {"a_b", true},
        {"_", true},
        {"", true},
        {std::string(30, 'a'), true},
        {std::string(31, 'a'), false},
        {std::string(30, '_'), true},
        {"a-b", false},
        {"a b", false},
        {"王", false},
        {"a.b", false},
    };
    for (const auto& [text, ok] : accounts) EXPECT_EQ(IsWellFormedAccount(text), ok) << text;
    // One to 20 printable ASCII characters without the blank. Unlike the account, an empty
    // password does not pass. Tabs and characters outside ASCII are refused as well.
    const std::pair<std::string, bool> passwords[] = {
        {"123456", true},
        {"\"", true},
        {"`~!@#$%^&*()_+-=", true},
        {"{}|[]:;'<>?,./\\", true},
        {std::string(20, 'x'), true},
        {std::string(21, 'x'), false},
        {"", false},
        {"a b", false},
        {"密码", false},
        {"a\tb", false},
    };
    for (const auto& [text, ok] : passwords) EXPECT_EQ(IsWellFormedPassword(text), ok) << text;
    // Every printable ASCII character but the blank is a password character.
    for (int c = 33; c <= 126; ++c)
        EXPECT_TRUE(IsWellFormedPassword(std::string(1, static_cast<char>(c)))) << c;
    // Only the ends are trimmed; the blank inside stays, so the account check can still refuse it.
    EXPECT_EQ(TrimBlanks("  ab c "), "ab c");
    EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(MessageTable, TextsTitlesAndIcons) {
    const std::tuple<LoginMessageId, const char*, const char*, MessageIcon> cases[] = {
        {LoginMessageId::kEnterAccount, "请输入账号！", "温馨提示", MessageIcon::kNone},
        {LoginMessageId::kEnterPassword, "请输入密码！", "温馨提示", MessageIcon::kNone},
        {LoginMessageId::kAccountFormat, "账号格式错误", "温馨提示", MessageIcon::kInformation},
        {LoginMessageId::kPasswordWrong, "密码输入错误！", "温馨提示", MessageIcon::kNone},
        {LoginMessageId::kEnterPassPhrase, "请输入口令", "温馨提示", MessageIcon::kNone},
        {LoginMessageId::kPassPhraseWrong, "口令错误，请重新输入！", "温馨提示",
         MessageIcon::kNone},
        {LoginMessageId::kEnterAnyText, "请输入任意字符", "温馨提示", MessageIcon::kNone},
        {LoginMessageId::kLoginFailed, "登录异常，请重新再试！", "Gatepass", MessageIcon::kNone},
    };
    // Whole messages are compared, so a wrong title or icon fails as well as a wrong text.
    for (const auto& [id, text, title, icon] : cases)
        EXPECT_EQ(MessageFor(id), (LoginMessage{text, title, icon}));
    // No icon is named here, so the default of LoginMessage is expected.
    EXPECT_EQ(ElsewhereMessage("t01", "10.0.0.2"),
              (LoginMessage{"账号：t01已在IP为[10.0.0.2]的电脑上登录！", "温馨提示"}));
    // The service's own text is passed on unchanged under the usual title.
    EXPECT_EQ(RefusedMessage("密码错误"), (LoginMessage{"密码错误", "温馨提示"}));
    // Source, number and description follow the fixed text, joined by " -- ", and the title is the
    // program's name.
    EXPECT_EQ(UnexpectedFailureMessage("LoginForm", 5, "坏"),
              (LoginMessage{"登录异常，请重新再试：LoginForm -- 5 -- 坏", "Gatepass"}));
}

}  // namespace
}  // namespace gatepass_window_test
