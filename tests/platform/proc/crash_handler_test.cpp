/*
 * Checks what a crashing process leaves behind, by letting a helper process crash and looking at
 * it from outside. Each crash test starts the helper with a mode and a folder, waits for its end,
 * then checks the exit code and the dump files in that folder. The folders lie under TMPDIR, which
 * must be set, and the counts need them free of dumps from an earlier run. The last test needs no
 * process and checks how a dump's name is put together.
 */
#include "platform/proc/crash_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "helper.h"
#include "platform/proc/process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(CrashHandler, ACrashingChildWritesItsDumpAndHandsOn) {
    // Each crash test has a folder of its own, so that one test's dumps are not counted by
    // another.
    fs::path folder = fs::path(std::getenv("TMPDIR")) / "crash";
    fs::create_directories(folder);
    auto child = crest::proc::StartHidden(proc_test::HelperPath(), {"crash", folder.string()});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(120s));
    // The default action ended it, after the earlier handler ran.
    EXPECT_EQ(child->exit_code(), 128 + SIGSEGV);
    EXPECT_TRUE(fs::exists(folder / "earlier-handler-ran"));

    std::vector<fs::path> dumps;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dmp") dumps.push_back(entry.path());
    // One crash must give exactly one dump, even with another handler in the chain.
    ASSERT_EQ(dumps.size(), 1u);
    std::string name = dumps[0].filename().string();
    // CreateMiniDumpYYYYMMDD_HHMMSS.dmp
    EXPECT_EQ(name.rfind("CreateMiniDump", 0), 0u);
    // The time differs from run to run, so the length is compared with a sample: 14 + 8 + 1 + 6 +
    // 4 = 33 characters.
    EXPECT_EQ(name.size(), std::string("CreateMiniDump20240303_090507.dmp").size());
    // The prefix fills positions 0 to 13 and the date 14 to 21, which puts the separator at 22.
    EXPECT_EQ(name[22], '_');
    std::ifstream in(dumps[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("signal: 11 (SIGSEGV)"), std::string::npos);
    EXPECT_NE(text.str().find("address: 0x0000000000000000"), std::string::npos);
    EXPECT_NE(text.str().find("backtrace:\n"), std::string::npos);
    EXPECT_NE(text.str().find(proc_test::HelperName()), std::string::npos);  // in the maps
    // The maps are longer than one read: copied whole, up to their last lines.
    EXPECT_NE(text.str().find("[stack]"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(dumps[0].c_str(), &st), 0);
    // A dump shows the process's memory layout, so group and others get no permission: 0600
    // passes, while 0640 would leave 0040.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

// The later handler must still run, as its marker file shows, and the crash must still end the
// process by the signal with a single dump written.
TEST(CrashHandler, InstallingAgainTakesTheSignalBackFromALaterHandler) {
    fs::path folder = fs::path(std::getenv("TMPDIR")) / "crash-replaced";
    fs::create_directories(folder);
    auto child =
        crest::proc::StartHidden(proc_test::HelperPath(), {"crash-replaced", folder.string()});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(120s));
    EXPECT_EQ(child->exit_code(), 128 + SIGSEGV);
    EXPECT_TRUE(fs::exists(folder / "later-handler-ran"));
    int dumps = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dmp") ++dumps;
    EXPECT_EQ(dumps, 1);
}

TEST(CrashHandler, AnAbortIsReportedToo) {
    fs::path folder = fs::path(std::getenv("TMPDIR")) / "abort";
    // The folder is not made here, so it has to come into being on the helper's side; the loop
    // below throws if it is missing.
    auto child = crest::proc::StartHidden(proc_test::HelperPath(), {"abort", folder.string()});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(120s));
    EXPECT_EQ(child->exit_code(), 128 + SIGABRT);
    std::vector<fs::path> dumps;
    // Every entry is counted, not just .dmp files, so the dump must be the one thing in the
    // folder.
    for (const auto& entry : fs::directory_iterator(folder)) dumps.push_back(entry.path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].filename().string().rfind("Abort", 0), 0u);
    std::ifstream in(dumps[0]);
    std::stringstream text;
    text << in.rdbuf();
    // abort() sends the signal from the process itself, and Linux marks such signals with a
    // negative code, unlike a fault raised by the kernel.
    EXPECT_NE(text.str().find("(SIGABRT)\ncode: -"), std::string::npos)
        << text.str().substr(0, 200);
}

TEST(CrashHandler, DumpNamesCarryTheLocalTime) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and prints as 03.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    crest::proc::CrashDumpOptions options;
    options.folder = "/logs";
    EXPECT_EQ(crest::proc::CrashDumpPath(options, when), "/logs/CreateMiniDump20240303_090507.dmp");
}

}  // namespace
