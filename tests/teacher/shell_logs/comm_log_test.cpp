/*
 * Creates the communication logger in a temporary folder under a fixed clock, writes titles and
 * texts through it, and reads the resulting file back to compare. The logger is shared by the
 * whole process and reached through free functions, so each test that expects output first creates
 * its own. The cases cover the dated file name, filtering, masking, rotation and a file that
 * cannot be opened.
 */
#include "shell/comm_log.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/spdlog.h>

#include <filesystem>

#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;

class CommLogTest : public ::testing::Test {
  protected:
    // The date in the name has to match the day clock_ starts on.
    std::string File() const { return dir_.path() + "/Communicate-20240303.log"; }

    crest::harness::TempDir dir_;
    // One minute before midnight, so that a small step of the clock reaches the next day.
    crest::log::FixedClock clock_{crest::log::LocalTime{2024, 3, 3, 23, 59, 0, 0}};
};

TEST_F(CommLogTest, FileCarriesTheStartDate) {
    // Month and day are padded to two digits: 3 March gives 0303.
    EXPECT_EQ(lectern::CommLogFileName("/x", {2024, 3, 3}), "/x/Communicate-20240303.log");
    EXPECT_EQ(lectern::CommLogFileName("/x", {2024, 11, 30}), "/x/Communicate-20241130.log");
    ASSERT_TRUE(lectern::CreateCommLogger(dir_.path(), clock_));
    EXPECT_EQ(lectern::CommLogger()->name(), lectern::kCommLoggerName);
    EXPECT_EQ(spdlog::get(lectern::kCommLoggerName), lectern::CommLogger());
    // Past midnight the run keeps its file.
    clock_.Set({2024, 3, 4, 0, 1, 0, 0});
    lectern::WriteCommLog("软件启动！", std::string(44, '~'));
    EXPECT_NE(ReadFile(File()).find("[COM] [info] 软件启动！  " + std::string(44, '~') + "\n"),
              std::string::npos)
        << ReadFile(File());
    EXPECT_FALSE(fs::exists(dir_.path() + "/Communicate-20240304.log"));
}

TEST_F(CommLogTest, HeartBeatTextsAreNotWrittenAndSecretsAreMasked) {
    ASSERT_TRUE(lectern::CreateCommLogger(dir_.path(), clock_));
    lectern::WriteCommLog("收到消息", "T|PT_HEARTBEAT|HeartBeat");
    lectern::WriteCommLog("收到消息", "HeartBeat from 10.0.0.2");
    lectern::WriteCommLog("收到消息", "S|PT_Login|t1|pwd=abc123");
    const std::string text = ReadFile(File());
    // The two heart-beat texts carry the word at the end and at the start, so its position does
    // not matter.
    EXPECT_EQ(text.find("HeartBeat"), std::string::npos);
    EXPECT_EQ(text.find("abc123"), std::string::npos);
    EXPECT_NE(text.find("收到消息  S|PT_Login|t1|pwd=***"), std::string::npos) << text;
    // The title alone never filters.
    lectern::WriteCommLog("HeartBeat", "x");
    EXPECT_NE(ReadFile(File()).find("HeartBeat  x"), std::string::npos);
}

TEST_F(CommLogTest, FullFileIsRotatedAndAFreshOneContinues) {
    lectern::CommLogOptions options;
    options.max_file_size = 4096;
    ASSERT_TRUE(lectern::CreateCommLogger(dir_.path(), clock_, options));
    const std::string text(100, 'x');
    // Sixty texts of 100 characters are at least 6000 bytes, more than the 4096 allowed, so at
    // least one rotation must happen.
    for (int i = 0; i < 60; ++i) lectern::WriteCommLog("line " + std::to_string(i), text);
    const std::string rotated = dir_.path() + "/Communicate-20240303.1.log";
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_LE(fs::file_size(File()), 4096u);
    EXPECT_NE(ReadFile(File()).find("line 59  "), std::string::npos);
    EXPECT_EQ(ReadFile(File()).find("line 0  "), std::string::npos);
}

TEST_F(CommLogTest, DefaultRotationIsFiveMiB) {
    // 5 * 1024 * 1024 = 5242880.
    EXPECT_EQ(lectern::CommLogOptions{}.max_file_size, 5242880u);
    EXPECT_EQ(lectern::CommLogOptions{}.max_files, 100u);
}

TEST_F(CommLogTest, UnopenableFileLeavesNoLogger) {
    // A plain file stands where the log folder should be, so no log can be opened below it.
    ASSERT_TRUE(crest::harness::WriteFile(dir_.File("blocker"), "x"));
    EXPECT_FALSE(lectern::CreateCommLogger(dir_.File("blocker"), clock_));
    EXPECT_EQ(lectern::CommLogger(), nullptr);
    lectern::WriteCommLog("title", "text");  // writes nothing, does not fail
}

}  // namespace
