/*
 * Checks counting and ending processes by name, and closing windows by title. The process tests
 * start real children from renamed copies of sleep, wait until the count by name sees them, call
 * the function under test and then look at which children still run. The window test needs no
 * child: its windows belong to the test, which also has to pump their messages itself.
 */
#include "shell/processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "platform/proc/process.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;
namespace win = crest::win;
using namespace std::chrono_literals;

// A copy of sleep(1) under another name, so the process's executable is it.
std::string Program(const std::string& folder, const std::string& name) {
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    fs::copy_file("/bin/sleep", path, fs::copy_options::overwrite_existing);
    return path;
}

TEST(SweepLeftoverPublishersTest, EndsOnlyOurOwnPublishers) {
    // A name of its own, so that other tests' publishers are not counted.
    const std::string image = "pubprobe";
    crest::harness::TempDir dir("pubsweep");
    const std::string ours = dir.path() + "/bin";
    // Three children: our folder and name, the same name in another folder, and our folder with a
    // longer name that begins with ours. Only the first may be ended. Should an assertion stop the
    // test early, each sleep still ends by itself after 30 seconds.
    auto pub = crest::proc::StartHidden(Program(ours, image), {"30"});
    auto other_pub = crest::proc::StartHidden(Program(dir.path() + "/elsewhere", image), {"30"});
    auto longer = crest::proc::StartHidden(Program(ours, image + "er"), {"30"});
    ASSERT_TRUE(pub && other_pub && longer);
    // The count is 2 and not 3, because "pubprobeer" merely begins with the name. Waiting is
    // needed since a child just started may not run its own program yet.
    ASSERT_TRUE(
        crest::harness::WaitUntil([&] { return GetProcessCountByNameA("PUBPROBE.exe") == 2; }, 5s))
        << "count by name, case and .exe ignored";

    EXPECT_EQ(SweepLeftoverPublishers(ours, image), 1);
    EXPECT_TRUE(pub->Wait(5s));
    EXPECT_TRUE(other_pub->Running());
    EXPECT_TRUE(longer->Running());
    other_pub->Terminate();
    longer->Terminate();
}

TEST(TerminateProcessByNameTest, UpperCaseNameFindsTheProgram) {
    crest::harness::TempDir dir("term");
    auto child = crest::proc::StartHidden(Program(dir.path(), "lectern_probe"), {"30"});
    ASSERT_TRUE(child);
    ASSERT_TRUE(crest::harness::WaitUntil(
        [&] { return GetProcessCountByNameA("lectern_probe") == 1; }, 5s));
    EXPECT_EQ(TerminateProcessByName("LECTERN_PROBE.EXE"), 1);
    EXPECT_TRUE(child->Wait(5s));
    // The wait above saw the child end, so a second call finds nothing to terminate.
    EXPECT_EQ(TerminateProcessByName("LECTERN_PROBE.EXE"), 0);
}

TEST(CloseWindowByNameTest, ClosesTwoWindowsOfOneTitle) {
    int closes = 0;
    auto handler = [&closes](win::Message& m) {
        if (m.id == win::kWmClose) ++closes;
        // Passing the message on keeps the default handling of a close, after which neither window
        // is found by its title.
        return win::DefWindowProc(m);
    };
    // "ClassShadowWnd" is the title here, not the window class: FindWindowByTitle looks for it
    // below.
    win::MessageWindow first(win::WindowSpec::Of("Shadow", "ClassShadowWnd"), handler);
    win::MessageWindow second(win::WindowSpec::Of("Shadow", "ClassShadowWnd"), handler);
    win::ShowWindow(first.hwnd(), true);
    win::ShowWindow(second.hwnd(), true);

    CloseWindowByName("ClassShadowWnd", 1ms);
    // Tested before the messages are pumped, so the hiding must not depend on the windows handling
    // their close first.
    EXPECT_FALSE(win::IsWindowVisible(first.hwnd()));
    EXPECT_FALSE(win::IsWindowVisible(second.hwnd()));
    win::ProcessPendingMessages();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(win::FindWindowByTitle("ClassShadowWnd"), 0u);

    CloseWindowByName("ClassShadowWnd", 1ms);  // none left: nothing happens
    win::ProcessPendingMessages();
    EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace lectern
