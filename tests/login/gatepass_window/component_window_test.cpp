// DoLogin of Gatepass.OnlineUser, created through the component runtime,
// opens the component's own login window; the test drives it like a user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "harness/platform_peer_fixture.h"
#include "harness/ui_test.h"
#include "platform/com/runtime.h"
#include "platform/net/adapters.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"

namespace {

using crest::com::Variant;
namespace t = crest::ui::testing;

// Registered during static initialisation, so it is known to googletest before the tests run.
// Googletest owns the environment and deletes it; this pointer only borrows it.
auto* const g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Returns the first visible login window in z-order, or null when there is none. The tests also
// use the null result to show that the window has gone.
crest::ui::SkinnedWindow* LoginWindow() {
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
        if (w->GetWindowClassName() == "LoginForm" && w->IsVisible()) return w;
    return nullptr;
}

class ComponentWindowTest : public ::testing::Test {
  protected:
    // Runs once for the suite. The Qt application has to exist before a window can open, and
    // GATEPASS_LIB must name the component library, which is registered here so that CreateObject
    // can find the class by its name.
    static void SetUpTestSuite() {
        crest::harness::UiApplication();
        const char* lib = std::getenv("GATEPASS_LIB");
        ASSERT_NE(lib, nullptr);
        crest::com::Error error;
        ASSERT_EQ(crest::com::RegisterServer(lib, &error), crest::com::HResult::kOk) << error.text;
    }
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        // Static, so it counts on across tests: the first test's MAC ends in 01, the second's in
        // 02, and neither meets the other's address at the peer.
        static int serial = 0;
        crest::net::Adapter adapter;
        adapter.name = "eth0";
        adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x6D, static_cast<std::uint8_t>(++serial)};
        adapter.addresses = {{"10.0.0.8", "255.0.0.0"}};
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});
        auto made = crest::com::CreateObject("Gatepass.OnlineUser");
        ASSERT_TRUE(made) << made.error().text;
        user_ = made.value();
        // These strings are passed by reference, so they have to live until the call returns.
        std::string address = g_peer->BaseUrl() + "/";
        std::string sys = "D00";
        auto init = crest::com::Call(*user_, "InitDLL",
                                     {Variant::RefString(&address), Variant::RefString(&sys)});
        ASSERT_TRUE(init && init.value().ToBool());
    }
    void TearDown() override {
        // googletest runs TearDown even after a failed SetUp, and then user_ may still be null.
        if (user_) crest::com::Call(*user_, "Logout");
        crest::net::SetAdapterTableForTesting(std::nullopt);
    }
    // DoLogin with the window driven by `drive` once it shows; a guard
    // closes a window the script leaves open.
    bool DoLogin(std::int32_t type, std::string other,
                 std::function<void(crest::ui::SkinnedWindow&)> drive) {
        // DoLogin does not return until the window has closed, so the script is queued beforehand
        // and runs once the window's event loop turns.
        QTimer::singleShot(0, [drive] {
            if (crest::ui::SkinnedWindow* w = LoginWindow()) drive(*w);
        });
        // A local object: it is destroyed on return and cannot fire later into the window of
        // another login.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (crest::ui::SkinnedWindow* w = LoginWindow()) w->Close(0);
        });
        guard.start(10000);
        auto v = crest::com::Call(*user_, "DoLogin",
                                  {Variant::RefI4(&type), Variant::RefString(&other)});
        // A failed call fails the test here, and the return below counts it as no login without
        // touching the missing value.
        EXPECT_TRUE(v) << v.error().text;
        return v && v.value().ToBool();
    }

    std::shared_ptr<crest::com::DispatchObject> user_;
};

TEST_F(ComponentWindowTest, DoLoginOpensTheWindowAndLogsInThroughIt) {
    std::string title;
    EXPECT_TRUE(DoLogin(1, "3,4", [&](crest::ui::SkinnedWindow& w) {
        title = w.FindControl("lblTitle")->GetText();
        // A failing ASSERT leaves only this lambda. The window then stays open until the guard
        // closes it, and DoLogin reports false.
        ASSERT_TRUE(t::Click(w, "lbUserTip"));
        ASSERT_TRUE(t::Type(w, "txtUserID", "teacher01"));
        // Turns remembering on, which is what makes the one-click login in the second half
        // possible.
        ASSERT_TRUE(t::Click(w, "cbRBP"));
        ASSERT_TRUE(t::Click(w, "lbPwdTip"));
        ASSERT_TRUE(t::Type(w, "txtPwd", "123456"));
        ASSERT_TRUE(t::Click(w, "btnLogin"));
    }));
    EXPECT_EQ(title, "Aulora教学系统-登录");
    EXPECT_EQ(LoginWindow(), nullptr);
    auto token = crest::com::GetProperty(*user_, "Token");
    ASSERT_TRUE(token);
    // rfind with position 0 tests the beginning only; the rest of the token may vary.
    EXPECT_EQ(token.value().ToString().rfind("tk", 0), 0u);
    auto name = crest::com::GetProperty(*user_, "UserName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name.value().ToString(), "王老师");

    // Logged out, the next window offers the remembered login: one click.
    ASSERT_TRUE(crest::com::Call(*user_, "Logout"));
    std::string shown;
    EXPECT_TRUE(DoLogin(1, "", [&](crest::ui::SkinnedWindow& w) {
        shown = w.FindControl("txtUserID")->GetText();
        ASSERT_TRUE(t::Click(w, "btnLogin"));
    }));
    EXPECT_EQ(shown, "teacher01");
}

TEST_F(ComponentWindowTest, ClosingTheWindowOrAWrongPasswordLogsNobodyIn) {
    EXPECT_FALSE(
        DoLogin(1, "", [](crest::ui::SkinnedWindow& w) { EXPECT_TRUE(t::Click(w, "btnClose")); }));
    EXPECT_EQ(LoginWindow(), nullptr);

    std::string message;
    EXPECT_FALSE(DoLogin(1, "", [&](crest::ui::SkinnedWindow& w) {
        EXPECT_TRUE(t::Type(w, "txtUserID", "teacher01"));
        EXPECT_TRUE(t::Type(w, "txtPwd", "654321"));
        EXPECT_TRUE(t::Click(w, "btnLogin"));
        // The click only starts the login. Events have to be processed before the refusal's text
        // is there to read.
        t::ProcessEvents();
        message = w.FindControl("lbMsgText")->GetText();
        // Answers the message, which is why its text is read first and the window is closed after.
        t::PressKey(w, Qt::Key_Return);
        EXPECT_TRUE(t::Click(w, "btnClose"));
    }));
    EXPECT_EQ(message, "用户名或密码错误");
}

}  // namespace
