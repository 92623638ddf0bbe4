// The run command's demo started and stopped as a user does, on an X server
// of the test's own, in a clone of this repository with a build folder of its
// own (hard links to the build's programs): once the logged-in main window
// shows, the demo is stopped as Ctrl-C stops it. Then the clone's status and
// its build folder are as they were, and the demo's folder is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "harness/xvfb_display.h"

namespace lesson {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The broadcast edition's title, which the teacher program's main window carries.
constexpr const char* kMainWindowTitle = "Aulora";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Every entry below `root` (links not followed): its kind, size and time of change.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        entries[it->path().lexically_relative(root).string()] =
            std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return entries;
}

std::vector<std::string> DemoFolders(const std::string& temp) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("cresthall-demo", 0) == 0) found.push_back(name);
    }
    return found;
}

std::string Status(const std::string& clone) {
    const auto status =
        crest::harness::RunCommand({"git", "-c", "safe.directory=*", "-C", clone, "status",
                                    "--porcelain", "--untracked-files=all"},
                                   60s);
    EXPECT_EQ(status.exit_code, 0) << status.output;
    return status.output;
}

TEST(DemoRunTest, StartAndStopLeaveTheCloneAndItsBuildFolderAsTheyWere) {
    const std::string source = Env("CRESTHALL_SOURCE_DIR");
    const std::string programs = Env("CRESTHALL_PROGRAM_DIR");
    ASSERT_FALSE(source.empty() || programs.empty());
    crest::harness::XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();

    const auto checkout = crest::harness::RunCommand(
        {"git", "-c", "safe.directory=*", "-C", source, "rev-parse", "--is-inside-work-tree"}, 60s);
    if (checkout.exit_code != 0) GTEST_SKIP() << "the source is no git checkout: " << source;

    crest::harness::TempDir dir("demo_run");
    const std::string clone = dir.File("clone");
    const auto cloned = crest::harness::RunCommand(
        {"git", "-c", "safe.directory=*", "clone", "--quiet", source, clone}, 120s);
    ASSERT_EQ(cloned.exit_code, 0) << cloned.output;
    // The scripts as they stand in the source tree, changed or not.
    fs::copy(fs::path(source) / "scripts", fs::path(clone) / "scripts",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(clone) / "build");
    const auto linked =
        crest::harness::RunCommand({"cp", "-al", programs, clone + "/build/bin"}, 120s);
    ASSERT_EQ(linked.exit_code, 0) << linked.output;

    const std::string status_before = Status(clone);
    const auto build_before = Snapshot(fs::path(clone) / "build");
    const std::string temp = Env("TMPDIR").empty() ? "/tmp" : Env("TMPDIR");
    const auto demo_folders_before = DemoFolders(temp);

    // As the run command starts it in a desktop session: from the clone, with
    // its build folder, on the X server.
    crest::harness::ChildProcess demo;
    const std::string out = dir.File("demo.out");
    // The test's own switches are not the user's: the data folder is the
    // program folder where it may be written, as for a user.
    ASSERT_TRUE(demo.Start({"env", "-u", "CRESTHALL_TEST_HOME", "-u", "CRESTHALL_PROGRAM_DIR",
                            "bash", "-c", "cd \"$0\" && exec bash scripts/demo.sh build", clone},
                           out, out, {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb"}));
    const bool shown = crest::harness::WaitUntil(
        [&] {
            if (!demo.Running()) return false;
            const auto window = crest::harness::RunCommand(
                {"xwininfo", "-display", display.name(), "-name", kMainWindowTitle}, 10s);
            return window.output.find("IsViewable") != std::string::npos;
        },
        240s, 500ms);
    const std::string started = crest::harness::ReadFile(out);
    EXPECT_TRUE(shown) << "the main window did not show:\n" << started;
    EXPECT_NE(started.find("demo: starting lectern"), std::string::npos) << started;
    // Ctrl-C: the whole group is told to end, and the demo cleans up after it.
    demo.Stop(60s);

    EXPECT_EQ(Status(clone), status_before) << "the demo wrote into the clone";
    const auto build_after = Snapshot(fs::path(clone) / "build");
    for (const auto& [path, entry] : build_after) {
        const auto was = build_before.find(path);
        EXPECT_TRUE(was != build_before.end() && was->second == entry)
            << "the demo wrote into the build folder: " << path;
    }
    EXPECT_EQ(build_after.size(), build_before.size());
    EXPECT_EQ(DemoFolders(temp), demo_folders_before) << "the demo's folder stayed:\n"
                                                      << crest::harness::ReadFile(out);
}

}  // namespace
}  // namespace lesson
