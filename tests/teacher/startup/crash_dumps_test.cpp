/*
 * Tests the naming of crash dumps and then a real crash. The crash happens in a forked child, so
 * the test process survives to inspect the exit status and the dump folder.
 */
#include "shell/crash_dumps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "harness/temp_dir.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;

TEST(CrashDumpsTest, FileNameOfACrash) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // tm_mon counts from 0, so 2 is March and appears as 03; single digits are padded to keep the
    // name's width fixed.
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(CrashDumpFile("/var/log/lectern", t),
              "/var/log/lectern/CreateMiniDump20240303_090507.dmp");
}

TEST(CrashDumpsTest, ACrashInAChildWritesTheDump) {
    crest::harness::TempDir dir("dumps");
    // This subfolder is not created here; installing the dumps has to provide it.
    const std::string folder = dir.path() + "/Log";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips the test framework's cleanup in the child. Code 3 means that the setup
        // failed, 4 that the signal did not end the process.
        if (!InstallCrashDumps(folder) || !RenewCrashDumpsAfterLibraries()) ::_exit(3);
        ::raise(SIGSEGV);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV) << "the crash ends the process as before";

    const std::regex name(R"(CreateMiniDump\d{8}_\d{6}\.dmp)");
    int dumps = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_TRUE(std::regex_match(entry.path().filename().string(), name))
            << entry.path().filename();
        EXPECT_GT(fs::file_size(entry.path()), 0u);
        ++dumps;
    }
    // Installing and then renewing the handler must not produce two dumps for one crash.
    EXPECT_EQ(dumps, 1);
}

}  // namespace
}  // namespace lectern
