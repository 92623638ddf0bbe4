// The login window drawn headless and driven like a user: the skinned
// controls stand where the flow's tables put them at 96 and 120 DPI, show
// the committed pictures, and carry the flow through typing and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "gatepass/login_layout.h"
#include "gatepass/login_wnd.h"
#include "harness/files.h"
#include "harness/ui_test.h"
#include "platform/proc/shell_open.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window_stack.h"
#include "window_fixture.h"

namespace gatepass_window_test {
namespace {

using namespace gatepass;
namespace t = crest::ui::testing;

void EnsureApp() { crest::harness::UiApplication(); }

// Adds a real LoginWnd to the session fixture. The base SetUp runs last, after the application and
// the text measure are ready; a test then calls Open, since window_ is empty until it does.
class WindowTest : public SessionTest {
  protected:
    void SetUp() override {
        EnsureApp();
        // Text widths from the font's pixel size: the same for the same
        // pixels whatever fonts are installed.
        crest::ui::SetTextWidthMeasure([](const QFont& font, const std::string& text) {
            int points = 0;
            for (unsigned char c : text) points += (c & 0xC0) != 0x80;
            // Multiplies before dividing, so two characters at 16 pixels give 16 * 2 * 3 / 4 = 24.
            return font.pixelSize() * points * 3 / 4;
        });
        SessionTest::SetUp();
    }
    void TearDown() override {
        // The window was built on the session, so it goes first; the text measure is put back once
        // no window of this fixture is left to use it.
        window_.reset();
        crest::ui::SetTextWidthMeasure({});
        SessionTest::TearDown();
    }
    // Closes the window of an earlier call, sets the login state, and only then builds the new
    // one, so a test can call it repeatedly for different login types. It returns a reference,
    // which rules out googletest's ASSERT macros here; a failed open is reported but does not stop
    // the test.
    LoginWnd& Open(double dpi = 96, std::int16_t type = kAccountLogin,
                   const std::string& other = "") {
        window_.reset();
        state().SetLoginSucceeded(false);
        state().SetLoginType(type);
        state().SetOtherTypes(other);
        window_ = std::make_unique<LoginWnd>(session(), LoginWndOptions{dpi, ""});
        std::string error;
        EXPECT_TRUE(window_->Open(&error)) << error;
        window_->ShowWindow(true);
        t::ProcessEvents();
        return *window_;
    }
    crest::ui::Control* C(const char* name) { return window_->FindControl(name); }
    // A control's place in the model's terms (slots relative to their list).
    QRect ModelRect(const std::string& name) {
        const FormControl& f = window_->flow().model().at(name);
        QRect r(f.left, f.top, f.width, f.height);
        if (!f.parent.empty()) {
            const FormControl& p = window_->flow().model().at(f.parent);
            // Adds the parent's corner for one level only. With the list at (344, 188), a slot at
            // (1, 51) in the model comes out at (345, 239).
            r.translate(p.left, p.top);
        }
        return r;
    }
    // Renders first, then compares the controls with the flow's model. Visibility is checked for
    // all names, place and picture just for controls that are shown. An ASSERT that fails here
    // leaves this helper, not the calling test.
    void ExpectDrawnAsModel() {
        window_->Render();
        for (const std::string& name : window_->flow().model().Names()) {
            const FormControl& f = window_->flow().model().at(name);
            crest::ui::Control* c = C(name.c_str());
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->IsVisible(), f.visible) << name;
            if (!c->IsShown()) continue;
            EXPECT_EQ(c->GetPos(), ModelRect(name)) << name;
            if (f.kind == ControlKind::kImage && !f.picture.empty()) {
                EXPECT_EQ(c->BkImage(), PictureFile(f.picture)) << name;
                const QImage* img = window_->GetImage(c->BkImage());
                ASSERT_NE(img, nullptr) << name;
                // The picture must be exactly as large as its control, so it is shown unscaled.
                EXPECT_EQ(img->size(), QSize(f.width, f.height)) << name;
            }
        }
    }
    // An empty result stands for a hidden panel, so comparing with "" checks that no message is
    // up.
    std::string PanelText() { return C("MsgPanel")->IsVisible() ? C("lbMsgText")->GetText() : ""; }

    std::unique_ptr<LoginWnd> window_;
};

// Ties the committed PNG files to PictureSize: after a size changes there, this fails until the
// pictures are painted again.
TEST_F(WindowTest, EveryPictureExistsAtItsSize) {
    Open();
    for (const std::string& name : PictureNames()) {
        const QImage* img = window_->GetImage(PictureFile(name));
        ASSERT_NE(img, nullptr) << name;
        const TextSize size = PictureSize(name);
        EXPECT_EQ(img->size(), QSize(size.width, size.height)) << name;
    }
}

// Runs five combinations of login type and alternatives at both resolutions. The expected window
// size, font sizes and control places are the same numbers at 96 and 120 DPI, so the window
// reports them unscaled.
TEST_F(WindowTest, ControlsStandAtTheTablesAt96And120Dpi) {
    struct Layout {
        std::int16_t type;
        std::string other;
    };
    const Layout layouts[] = {{kAccountLogin, "2,3,4"},
                              {kAccountLogin, ""},
                              {kPassPhraseLogin, "3"},
                              {kCardLogin, "2"},
                              {kAnyTextLogin, ""}};
    for (const Layout& l : layouts) {
        // Filled in the 96 DPI pass and compared in the 120 DPI pass, so it lives outside the
        // inner loop and 96 has to come first.
        std::vector<QRect> at96;
        for (double dpi : {96.0, 120.0}) {
            SCOPED_TRACE(std::to_string(l.type) + "/" + l.other + " at " + std::to_string(dpi));
            LoginWnd& w = Open(dpi, l.type, l.other);
            EXPECT_EQ(w.GetTitle(), "登录");
            EXPECT_EQ(w.GetRect().width, 440);
            EXPECT_EQ(w.GetRect().height, 300);
            EXPECT_EQ(w.FontFor(ctl::kUserId).pixelSize(), 16);
            EXPECT_EQ(w.FontFor(ctl::kUserTip).pixelSize(), 14);
            EXPECT_EQ(w.FontFor(ctl::kGetPwd).pixelSize(), 12);
            EXPECT_TRUE(w.FontFor(ctl::kGetPwd).underline());
            EXPECT_TRUE(w.FontFor(ctl::kTitle).bold());
            ExpectDrawnAsModel();
            std::vector<QRect> places;
            for (const std::string& name : w.flow().model().Names())
                places.push_back(C(name.c_str())->GetPos());
            if (dpi == 96.0)
                at96 = places;
            else
                EXPECT_EQ(places, at96);
        }
    }
    // The account table with the skin's own fonts: the forgot link's right
    // edge on the password frame's.
    Open(96, kAccountLogin, "2,3,4");
    EXPECT_EQ(C(ctl::kBoxUser)->GetPos(), QRect(100, 91, 240, 36));
    EXPECT_EQ(C(ctl::kLogin)->GetPos(), QRect(95, 211, 250, 50));
    // QRect::right() is left + width - 1, hence the + 1. The expected 340 is the frame's left edge
    // 100 plus its width 240.
    EXPECT_EQ(C(ctl::kGetPwd)->GetPos().right() + 1, 340);
    EXPECT_EQ(C(ctl::kClose)->GetPos(), QRect(406, 0, 34, 34));
    EXPECT_EQ(C(ctl::kTitle)->GetText(), "Aulora教学系统-登录");
    EXPECT_EQ(C(ctl::kTitle)->GetPos().topLeft(), QPoint(55, 15));
    EXPECT_TRUE(t::Click(*window_, ctl::kSelect));
    EXPECT_TRUE(C(ctl::kList)->IsVisible());
    EXPECT_EQ(C(ctl::kList)->GetPos(), QRect(344, 188, 85, 81));
    // The slot is 83 wide inside a list of 85, which leaves one pixel of the list's frame on
    // either side. Its offset of 51 from the list's top is that one pixel plus two slot heights of
    // 25.
    EXPECT_EQ(C(ctl::kSlot3)->GetPos(), QRect(345, 239, 83, 25));
    ExpectDrawnAsModel();
    const std::string png = dir_.File("login_window.png");
    // Checks that a grab can be saved, not what it looks like; the file goes into the test's
    // temporary folder.
    EXPECT_TRUE(t::SaveGrab(*window_, png));
}

TEST_F(WindowTest, TypingAndClickingLogsIn) {
    LoginWnd& w = Open();
    // The click lands on the tip text, yet the focus must reach the edit box behind it, and the
    // frame changes from the grey 106 to the blue 107.
    ASSERT_TRUE(t::Click(w, ctl::kUserTip));
    EXPECT_EQ(w.GetFocus(), C(ctl::kUserId));
    EXPECT_EQ(C(ctl::kBoxUser)->BkImage(), "gatepass/107.png");
    // Typed with a leading space, which the account box must drop.
    ASSERT_TRUE(t::Type(w, ctl::kUserId, " teacher01"));
    EXPECT_EQ(C(ctl::kUserId)->GetText(), "teacher01");
    // Clicks the caption rather than the box: the check box and its picture must both follow.
    ASSERT_TRUE(t::Click(w, ctl::kRememberCaption));
    EXPECT_TRUE(window_->Find<crest::ui::CheckBox>(ctl::kRememberPwd)->IsChecked());
    EXPECT_EQ(C(ctl::kRememberBox)->BkImage(), "gatepass/cb_checked.png");
    ASSERT_TRUE(t::Click(w, ctl::kPwdTip));
    EXPECT_EQ(C(ctl::kBoxUser)->BkImage(), "gatepass/106.png");
    ASSERT_TRUE(t::Type(w, ctl::kPwd, "123456"));
    EXPECT_EQ(C(ctl::kPwd)->GetText(), "123456");
    // The click only prepares the login; the request goes out when events are next processed. The
    // checks up to the empty call list therefore have to stand before ProcessEvents.
    ASSERT_TRUE(t::Click(w, ctl::kLogin));
    // Disabled and busy until the login step has run.
    EXPECT_FALSE(C(ctl::kLogin)->IsEnabled());
    EXPECT_FALSE(C(ctl::kGetPwd)->IsVisible());
    EXPECT_EQ(w.Widget()->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(Calls("Login").empty());
    t::ProcessEvents();
    // Exactly one request, so the single click must not log in twice.
    EXPECT_EQ(Calls("Login").size(), 1u);
    EXPECT_TRUE(state().LoginSucceeded());
    EXPECT_TRUE(w.flow().closed());
    // Follows from the tick set earlier: the login has to store the remember flag as well.
    EXPECT_EQ(session().ReadLoginInfo().RememberPassword, 1);
}

TEST_F(WindowTest, MessagesHoldTheInputUntilConfirmed) {
    LoginWnd& w = Open();
    // Return with nothing typed acts as the login button and brings up the missing-account
    // message.
    t::PressKey(w, Qt::Key_Return);
    EXPECT_EQ(PanelText(), "请输入账号！");
    EXPECT_EQ(C("lbMsgTitle")->GetText(), "温馨提示");
    // The account box was opened behind the message; typing waits for OK.
    EXPECT_TRUE(t::Type(w, ctl::kUserId, "a-b"));
    EXPECT_EQ(C(ctl::kUserId)->GetText(), "");
    // While a message is up, Return confirms it instead of trying to log in again, which would
    // show the same message once more.
    t::PressKey(w, Qt::Key_Return);
    EXPECT_EQ(PanelText(), "");
    EXPECT_EQ(w.GetFocus(), C(ctl::kUserId));
    // The account is checked as it is typed: the trailing dash alone brings the format message and
    // red text, and removing it with Backspace turns the text black again.
    EXPECT_TRUE(t::Type(w, ctl::kUserId, "a-"));
    EXPECT_EQ(PanelText(), "账号格式错误");
    EXPECT_TRUE(C("MsgIcon")->IsVisible());
    EXPECT_EQ(C(ctl::kUserId)->GetAttribute("textcolor"), "#FFFF0000");
    ASSERT_TRUE(t::Click(w, "btnMsgOk"));
    EXPECT_EQ(PanelText(), "");
    w.InputKey(Qt::Key_Backspace, "");
    EXPECT_EQ(C(ctl::kUserId)->GetAttribute("textcolor"), "#FF000000");
    // The two are the missing-account and the format message; the "a-b" typed behind the first one
    // added none.
    EXPECT_EQ(w.messages().size(), 2u);
}

TEST_F(WindowTest, PointerPicturesAndDragging) {
    LoginWnd& w = Open(96, kAccountLogin, "3,4");
    EXPECT_TRUE(t::Hover(w, ctl::kClose));
    EXPECT_EQ(C(ctl::kClose)->BkImage(), "gatepass/103.png");
    EXPECT_TRUE(t::Hover(w, ctl::kSelect));
    EXPECT_EQ(C(ctl::kSelect)->BkImage(), "gatepass/osel_hover.png");
    // A point away from both controls; one move there must take back both hover pictures.
    w.InputMouse(crest::ui::ControlEvent::kMouseMove, QPoint(20, 150));
    EXPECT_EQ(C(ctl::kClose)->BkImage(), "gatepass/102.png");
    EXPECT_EQ(C(ctl::kSelect)->BkImage(), "gatepass/osel.png");
    // Pressing the login button shows 105; releasing shows 104 over it.
    const QPoint login = C(ctl::kLogin)->GetPos().center();
    w.InputMouse(crest::ui::ControlEvent::kMouseDown, login);
    EXPECT_EQ(C(ctl::kLogin)->BkImage(), "gatepass/105.png");
    // The pointer is still over the button, but the picture goes back to 104. The release also
    // completes a click, and with no account typed that brings up a message.
    w.InputMouse(crest::ui::ControlEvent::kMouseUp, login);
    EXPECT_EQ(C(ctl::kLogin)->BkImage(), "gatepass/104.png");
    // An open message holds the input, so it has to be confirmed before the dragging below can be
    // tried.
    t::PressKey(w, Qt::Key_Return);  // the message of that click
    // Dragging the top band moves the window; the title does not.
    const crest::win::Rect before = w.GetRect();
    const QPoint title = C(ctl::kTitle)->GetPos().center();
    w.InputMouse(crest::ui::ControlEvent::kMouseDown, title);
    w.InputMouse(crest::ui::ControlEvent::kMouseMove, title + QPoint(30, 10));
    w.InputMouse(crest::ui::ControlEvent::kMouseUp, title + QPoint(30, 10));
    EXPECT_EQ(w.GetRect().x, before.x);
    w.InputMouse(crest::ui::ControlEvent::kMouseDown, QPoint(300, 20));
    // This first small move starts the drag, and the distance counts from here, not from the
    // press: (341, 31) less (301, 21) gives the 40 and 10 expected below, where counting from
    // (300, 20) would give 41 and 11.
    w.InputMouse(crest::ui::ControlEvent::kMouseMove, QPoint(301, 21));
    w.InputMouse(crest::ui::ControlEvent::kMouseMove, QPoint(341, 31));
    w.InputMouse(crest::ui::ControlEvent::kMouseUp, QPoint(341, 31));
    EXPECT_EQ(w.GetRect().x, before.x + 40);
    EXPECT_EQ(w.GetRect().y, before.y + 10);
    // The shadow: depth 2, black, transparency 40, around the moved window.
    ASSERT_NE(w.shadow(), nullptr);
    EXPECT_EQ(w.shadow()->Depth(), 2);
    EXPECT_EQ(w.shadow()->Color(), QColor(0, 0, 0));
    EXPECT_EQ(w.shadow()->Transparency(), 40);
    // The shadow's widget is looked at after pending events have run; it must then reach 2 pixels,
    // its depth, beyond the window on all four sides.
    t::ProcessEvents();
    ASSERT_NE(w.shadow()->ShadowWidget(), nullptr);
    EXPECT_EQ(w.shadow()->ShadowWidget()->geometry(),
              w.Widget()->geometry().adjusted(-2, -2, 2, 2));
}

TEST_F(WindowTest, RecoveryLinkAndSlotsThroughTheWindow) {
    std::vector<std::string> opened;
    // Catches the address instead of starting a browser. The lambda refers to the local vector, so
    // it is taken out again right after the click.
    crest::proc::SetShellOpenerForTesting([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    LoginWnd& w = Open(96, kAccountLogin, "3,4");
    ASSERT_TRUE(t::Click(w, ctl::kGetPwd));
    crest::proc::SetShellOpenerForTesting({});
    // The session was given the peer's address with a trailing slash; the link must still have a
    // single slash at the join.
    EXPECT_EQ(opened, std::vector<std::string>{Peer().BaseUrl() +
                                               "/UserMgr/Login/GetPwdBack/CheckUserID.aspx"});
    ASSERT_TRUE(t::Click(w, ctl::kSelect));
    // With "3,4" as the alternatives the first slot stands for type 3, the pass phrase. The
    // account frame disappears and the password frame moves to y 124.
    ASSERT_TRUE(t::Click(w, ctl::kSlot1));
    EXPECT_EQ(state().LoginType(), kPassPhraseLogin);
    EXPECT_FALSE(C(ctl::kBoxUser)->IsVisible());
    EXPECT_EQ(C(ctl::kPwdTip)->GetText(), "请输入口令");
    EXPECT_EQ(C(ctl::kBoxPwd)->GetPos(), QRect(100, 124, 240, 36));
    ASSERT_TRUE(t::Click(w, ctl::kPwdTip));
    ASSERT_TRUE(t::Type(w, ctl::kPwd, "nothing"));
    // The first Return submits the phrase and the one after the check confirms the error message,
    // so the Back button can be clicked.
    t::PressKey(w, Qt::Key_Return);
    EXPECT_EQ(PanelText(), "口令错误，请重新输入！");
    t::PressKey(w, Qt::Key_Return);
    ASSERT_TRUE(t::Click(w, ctl::kBack));
    EXPECT_EQ(state().LoginType(), kAccountLogin);
    ExpectDrawnAsModel();
}

// ShowModal does not return until the window closes, so the clicks have to be queued beforehand;
// the zero timer fires inside the modal event loop.
TEST_F(WindowTest, LauncherShowsTheWindowModally) {
    LoginWndLauncher launcher(LoginWndOptions{120, ""});
    state().SetLoginSucceeded(false);
    state().SetLoginType(kAnyTextLogin);
    state().SetOtherTypes("");
    bool driven = false;
    QTimer::singleShot(0, [&] {
        for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder()) {
            // The launcher creates the window itself, so the test finds it by class name among the
            // open ones.
            if (w->GetWindowClassName() != "LoginForm") continue;
            // A single space is enough text for this login type. The chain stops at the first step
            // that fails and leaves driven false.
            driven = t::Click(*w, ctl::kPwdTip) && t::Type(*w, ctl::kPwd, " ") &&
                     t::Click(*w, ctl::kLogin);
        }
    });
    // If the clicks do not close the window, this closes it after ten seconds, so the test fails
    // on its expectations instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
            if (w->GetWindowClassName() == "LoginForm") w->Close(0);
    });
    guard.start(10000);
    std::string error;
    EXPECT_TRUE(launcher.ShowModal(session(), &error)) << error;
    EXPECT_TRUE(driven);
    EXPECT_TRUE(state().LoginSucceeded());
    // Calling front() on an empty list is undefined, so emptiness is tested first.
    EXPECT_TRUE(crest::ui::WindowsInZOrder().empty() ||
                crest::ui::WindowsInZOrder().front()->GetWindowClassName() != "LoginForm");
}

}  // namespace
}  // namespace gatepass_window_test
