// The module's window class, ending programs by name and the desktop folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/public.h"
#include "deskpanel/window_class.h"
#include "harness/child_process.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "log_capture.h"
#include "platform/proc/process.h"
#include "platform/proc/process_list.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"

namespace deskpanel {
namespace {

TEST(SystemHelpersTest, WindowClassRegistersOncePerProcess) {
    testing::LogCapture log;
    // Registrations last for the whole process, so one left by an earlier test would make the
    // first call below return 0.
    ForgetWindowClassesForTesting();
    EXPECT_EQ(Public::RegisterWndClass("QKX"), 1);
    EXPECT_TRUE(log.Has("注册窗口类成功！"));
    EXPECT_EQ(Public::RegisterWndClass("QKX"), 0);
    // Class names compare without regard to case: "qkx" counts as the "QKX" already registered.
    EXPECT_EQ(Public::RegisterWndClass("qkx"), 0);
    EXPECT_TRUE(log.Has("注册窗口类失败！"));
    EXPECT_TRUE(IsWindowClassRegistered("QKX"));
}

TEST(SystemHelpersTest, ClosingAWindowOfTheClassEndsTheThreadsLoop) {
    crest::win::CurrentThreadId();
    PlainClassProc proc;
    const crest::win::Hwnd hwnd =
        crest::win::CreateWindow(crest::win::WindowSpec::Of("QKX", "video surface"), &proc);
    ASSERT_NE(hwnd, 0u);
    crest::win::Message close(hwnd, crest::win::kWmClose);
    // The close message is handed straight to the handler, not sent through the queue. The handler
    // destroys the window and leaves a quit message with code 0, which the peek below finds on
    // this thread.
    proc.Handle(close);
    EXPECT_FALSE(crest::win::IsWindow(hwnd));
    crest::win::Message next;
    ASSERT_TRUE(crest::win::PeekMessage(next));
    EXPECT_EQ(next.id, crest::win::kWmQuit);
    EXPECT_EQ(next.wparam, 0u);
}

TEST(SystemHelpersTest, KillByNameEndsOneCopyAtATime) {
    crest::harness::TempDir dir("dpkill");
    // The process id in the name keeps copies from another run of the tests from being counted or
    // ended here.
    const std::string image = "dpsleep" + std::to_string(::getpid());
    const std::string program = dir.File(image);
    std::filesystem::copy_file("/bin/sleep", program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    auto first = crest::proc::StartHidden(program, {"30"});
    auto second = crest::proc::StartHidden(program, {"30"});
    ASSERT_TRUE(first && second);
    // A started program may not show in the process list at once, so the count is polled for up to
    // five seconds.
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return crest::proc::CountProcessesByName(image) == 2; }, std::chrono::seconds(5)));

    // The ".EXE" ending is dropped before names are compared, whatever its case. One call ends one
    // of the two copies.
    EXPECT_EQ(Public::KillProcessByName(image + ".EXE"), 1);
    // Waiting for the count to drop keeps the second call from choosing the copy that is already
    // ending.
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] { return crest::proc::CountProcessesByName(image) == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(Public::KillProcessByName(image), 1);
    // Which copy goes first is not fixed, so both are waited for only after the second call. Each
    // would sleep for 30 seconds, so ending within five shows it was killed.
    EXPECT_TRUE(first->Wait(std::chrono::seconds(5)));
    EXPECT_TRUE(second->Wait(std::chrono::seconds(5)));
    // With no copy left there is nothing to end, and the result is 0.
    EXPECT_EQ(Public::KillProcessByName(image), 0);
}

TEST(SystemHelpersTest, DesktopPathIsTheUsersDesktopFolder) {
    std::string path;
    Public::GetDesktopPath(path);
    EXPECT_FALSE(path.empty());
    EXPECT_NE(path.find("Desktop"), std::string::npos) << path;
}

}  // namespace
}  // namespace deskpanel
