// Start-up with its real windows, offscreen: the server-setting window saves
// a new address, and start-up runs again inside the same program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host_dialog.h"
#include "app/startup_flow.h"
#include "app/window_startup_ui.h"
#include "comm/communicate.h"
#include "common/dialogs/waiting_window.h"
#include "console/main_wnd.h"
#include "console/recording_bindings.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "platform/net/adapters.h"
#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
#include "shell/registry_config.h"

namespace lectern {
namespace {

namespace reg = crest::registry;
namespace t = crest::ui::testing;

// Registered before the test runner starts and owned by googletest from then on, so it must not be
// deleted here.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Qt needs its application object before any widget is made. Each test calls this first, so that
// it can also run alone.
void EnsureApp() { crest::harness::UiApplication(); }

crest::ui::SkinnedWindow* FindShown(const std::string& title) {
    return crest::harness::FindShown(title);
}

// Runs `fn` once a shown window titled `title` exists, inside whatever loop runs.
void WhenShown(const std::string& title, std::function<void(crest::ui::SkinnedWindow&)> fn) {
    crest::harness::WhenShown<crest::ui::SkinnedWindow>(title, std::move(fn));
}

// Follows one session from a missing address to the main window: the first run opens the server
// setting, the callback types in the peer's address, and the second run succeeds.
TEST(StartupWindowsTest, SavingAServerAddressRunsStartUpAgain) {
    EnsureApp();
    crest::harness::TempDir dir("startwin");
    // Without a stored address the first run is bound to end at the server setting.
    reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
    // Points the teacher folders into the temporary folder, so that opening the main window does
    // not write elsewhere.
    WriteRegString(kLecternKey, "FtpPath", dir.path() + "/ftp");
    crest::net::Adapter wired;
    wired.name = "eth0";
    wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    wired.addresses = {{"10.0.0.7", "255.255.255.0"}};
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{wired});

    WindowStartupUi::Options options;
    options.main_window.tcp_port = crest::harness::FreeLoopbackPort();
    options.main_window.listen_address = "127.0.0.1";
    WindowStartupUi ui(options);
    // Opens a real waiting box and hands its ticket to the windows object, so the flow's close
    // step has something to act on.
    ui.KeepWaitingTicket(crest::dialogs::ShowWaitingWindow(0, "正在连接服务器，请稍候..."));
    // The dialog and the flow are both built on `ui`, which is declared before them and therefore
    // destroyed after them.
    CLecternDlg host(ui);
    StartupOptions startup;
    startup.args = {"lectern"};
    startup.platform_url_from_environment = false;
    StartupFlow flow(ui, startup);

    std::vector<std::string> seen;
    bool waiting_left_open = false;
    // A waiting box closes by a posted message: what was posted before this
    // window opened runs first, and a box nobody closed is still there.
    const auto waiting_shown = [] {
        t::ProcessEvents();
        return FindShown("GenericWaitingWnd") != nullptr;
    };
    // Registered before the loop starts, because the loop blocks this thread and the callback has
    // to run inside it. Capturing by reference works since these locals outlive the loop.
    WhenShown("ServerSetWnd", [&](crest::ui::SkinnedWindow& w) {
        seen.push_back("serverset");
        // The flag can only go from false to true. One box left open at either window is enough to
        // fail the check at the end.
        waiting_left_open = waiting_left_open || waiting_shown();
        EXPECT_EQ(w.GetRect().width, 452);
        EXPECT_TRUE(t::Type(w, "IP_Edit", "127.0.0.1"));
        EXPECT_TRUE(t::Type(w, "Port_Edit", std::to_string(g_peer->port())));
        EXPECT_TRUE(t::Click(w, "OkBtn"));
        // Registered from inside the first callback, after the click on OK, so a main window can
        // only be recorded once the address has been entered.
        WhenShown("Aulora", [&](crest::ui::SkinnedWindow& main) {
            seen.push_back("main");
            waiting_left_open = waiting_left_open || waiting_shown();
            const crest::win::Rect rect = main.GetRect();
            EXPECT_EQ(rect.width, 1024);
            EXPECT_EQ(rect.height, 720);
            // Closing the main window lets the start-up loop return. Without it the test would
            // hang.
            main.Close(0);
        });
    });
    RunStartupLoop(flow, host);

    EXPECT_EQ(seen, (std::vector<std::string>{"serverset", "main"}));
    // One run for the missing address and one for the saved one; a third would mean start-up was
    // repeated needlessly.
    EXPECT_EQ(flow.runs(), 2);
    EXPECT_FALSE(waiting_left_open) << "the waiting box closes before each window opens";
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kWebServiceKey, "WebServicePort"),
              std::to_string(g_peer->port()));
    crest::net::SetAdapterTableForTesting(std::nullopt);
}

TEST(MainWndStartupTest, OpensWithItsHubAndEndsThroughTheExitSequence) {
    EnsureApp();
    using namespace std::chrono_literals;
    crest::harness::TempDir dir("mainwnd");
    const std::string root = dir.path() + "/ftp";
    WriteRegString(kLecternKey, "FtpPath", root);
    // Set beforehand so that the check for an empty value at the end proves the exit cleared it.
    WriteRegString(kVersionKey, "Working", "广播教学");

    MainWndOptions options;
    options.tcp_port = crest::harness::FreeLoopbackPort();
    options.listen_address = "127.0.0.1";
    int ended = 0;
    // Stands in for ending the process, which would take the test program down with it. The
    // counter is declared before the window and so outlives it.
    options.end_process = [&ended] { ++ended; };
    // The test keeps its own share of the bindings, so it can read the recorded calls after the
    // exit sequence has run.
    auto bindings = std::make_shared<RecordingBindings>();
    options.bindings = bindings;
    crest::ui::Owned<CMainWnd> window(options);
    ASSERT_NE(window.Create(0, "Aulora"), 0u);
    EXPECT_EQ(window.GetTitle(), "Aulora");
    const PlatformFields& platform = window.Logic().Console().platform;
    EXPECT_TRUE(std::filesystem::is_directory(platform.m_folders.Test));
    EXPECT_EQ(platform.m_folders.Teacher, root + "/Teacher");
    EXPECT_FALSE(platform.m_strStartTime.empty());
    ASSERT_NE(window.Logic().Hub(), nullptr);
    // The cast turns the logic object's address into a pointer to its owner base, which need not
    // be the same address when a class has several bases.
    EXPECT_EQ(&window.Logic().Hub()->Owner(), static_cast<crest::comm::HubOwner*>(&window.Logic()));
    EXPECT_EQ(window.Logic().Classroom().m_nTcpPort, options.tcp_port);
    // Polled, because the server may begin listening some time after Create has returned.
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] { return crest::harness::PortAccepts(options.tcp_port); }, 60s))
        << "the classroom server listens";
    EXPECT_NE(window.Logic().NetThreadId(), 0u);

    // The close button asks first; the exit then runs.
    window.ShowWindow(true);
    // Has to be registered before the click: the prompt appears while the click is being handled,
    // and the click returns only when the prompt has been answered.
    WhenShown("GenericPromptWnd", [](crest::ui::SkinnedWindow& prompt) {
        EXPECT_TRUE(t::Click(prompt, "comfirmBtn"));
    });
    EXPECT_TRUE(t::Click(window, "closeBtn"));
    // Checked straight after the click, with no wait, so the whole exit must finish inside it, and
    // exactly once.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(window.Logic().Hub(), nullptr);
    EXPECT_EQ(bindings->CallsTo("ShutdownBrowser").size(), 1u) << "the browser runtime ended";
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kVersionKey, "Working"), "");
    const std::string program = crest::proc::ProgramFolder();
    // The folders are removed by a separate program that may not have been built. The check is
    // skipped without it, and otherwise waits for the removal.
    if (std::filesystem::exists(program + "/dirsweep")) {
        EXPECT_TRUE(crest::harness::WaitUntil(
            [&] { return !std::filesystem::exists(root + "/Teacher"); }, 60s))
            << "the cleaner removed the teacher folders";
    }
}

}  // namespace
}  // namespace lectern
