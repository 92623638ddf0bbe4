// The class module's daily log: day files on a fixed clock, the clean-up of
// old files at start, the line layout and the masking of secrets.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

#include "deskpanel/module_logger.h"
#include "deskpanel/routine_log.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::log::LocalTime;

TEST(ModuleLoggerTest, WindowsFolderGivesDayFileUnderDevelopLogs) {
    // Backslashes become slashes, and the fixed subfolders are added to the folder given.
    EXPECT_EQ(LogBasePath("C:\\Suite\\Log"), "C:/Suite/Log/Develop/logs/log.log");
    // The date goes in before the extension, with month and day padded to two digits.
    EXPECT_EQ(DayFileFor("C:/Suite/Log/Develop/logs/log.log", LocalTime{2024, 3, 1}),
              "C:/Suite/Log/Develop/logs/log_2024-03-01.log");
}

TEST(ModuleLoggerTest, CreatesFoldersAndWritesPatternedLines) {
    testing::LogCapture log;
    const RoutineLog routine("获取网络数据函数", "GetHttpServerInfo");
    routine.Entry();
    routine.Value("基础平台地址:", "http://10.0.0.1:80/");
    routine.Exit();

    ASSERT_TRUE(fs::exists(log.folder() + "/Develop/logs/log_2024-03-01.log"));
    const std::string text = log.Text();
    // The two raw strings join into one pattern. The 5 milliseconds of the fixed clock are padded
    // to 005, the line number may be any digits, and the arrow must occur exactly 13 times.
    const std::regex line(
        R"(^\[2024-03-01 08:30:00\.005 info Public\.cpp Public::GetHttpServerInfo \d+\] )"
        R"(进入获取网络数据函数(->){13}GetHttpServerInfo$)");
    std::istringstream lines(text);
    std::string first;
    std::getline(lines, first);
    EXPECT_TRUE(std::regex_match(first, line)) << first;
    EXPECT_TRUE(log.Has("基础平台地址:http://10.0.0.1:80/"));
    EXPECT_TRUE(log.Has("结束获取网络数据函数<-<-<-<-<-<-<-<-<-<-<-<-<-GetHttpServerInfo"));
    EXPECT_EQ(Arrows("->"), "->->->->->->->->->->->->->");
}

TEST(ModuleLoggerTest, LineAfterMidnightGoesToNextDayFileAndOldFileIsAppended) {
    testing::LogCapture log;
    WriteLogLine("Public.cpp", 1, "Public::A", "before midnight");
    // Kept before the clock moves, because File follows the clock and would name the next day's
    // file afterwards.
    const std::string first_day = log.File();
    log.clock().Set(LocalTime{2024, 3, 2, 0, 0, 1, 0});
    WriteLogLine("Public.cpp", 2, "Public::A", "after midnight");
    EXPECT_EQ(crest::harness::ReadFile(first_day).find("after midnight"), std::string::npos);
    // Text now reads the file of 2 March. No restart was needed, so the logger picks the day file
    // as it writes.
    EXPECT_NE(log.Text().find("[2024-03-02 00:00:01.000 info"), std::string::npos) << log.Text();

    // A second start on the first day appends to that day's file.
    log.clock().Set(LocalTime{2024, 3, 1, 23, 0, 0, 0});
    InitLogger();
    WriteLogLine("Public.cpp", 3, "Public::A", "restarted");
    const std::string text = crest::harness::ReadFile(first_day);
    EXPECT_NE(text.find("before midnight"), std::string::npos);
    EXPECT_NE(text.find("restarted"), std::string::npos);
}

TEST(ModuleLoggerTest, SecretsNeverReachTheFile) {
    testing::LogCapture log;
    const RoutineLog routine("获取教材信息列表函数", "GetTextbookList");
    // Secret takes only the label, so the value never enters the logging code; the line ends in
    // *** instead.
    routine.Secret("token值:");
    // Value has to mask by itself. In an address the token is replaced up to the next &, so the
    // parameters around it stay readable; in JSON the password is hidden.
    routine.Value("获取网络数据地址:", "http://h/x.ashx?method=a&token=tk-secret-1&params=1");
    routine.Value("返回的网络数据:", R"({"data":[{"UserName":"ftp","UserPwd":"pw-secret-2"}]})");
    const std::string text = log.Text();
    EXPECT_TRUE(log.Has("token值:***"));
    EXPECT_EQ(text.find("tk-secret-1"), std::string::npos) << text;
    EXPECT_EQ(text.find("pw-secret-2"), std::string::npos) << text;
    EXPECT_NE(text.find("method=a&token=***&params=1"), std::string::npos) << text;
}

// Seven old files stay; with an eighth all but today's go.
TEST(ModuleLoggerTest, ClearsOldFilesOnlyFromEightOn) {
    // Today's file counts as well. Six old files make 7 and all stay, while seven make 8 and only
    // today's is left.
    for (int old_files : {6, 7}) {
        crest::harness::TempDir dir("dpclean");
        const std::string logs = dir.path() + "/Develop/logs";
        fs::create_directories(logs);
        for (int i = 1; i <= old_files; ++i) {
            crest::harness::WriteFile(logs + "/log_2024-02-0" + std::to_string(i) + ".log", "x");
        }
        crest::harness::WriteFile(logs + "/log_2024-03-01.log", "today\n");
        // Not a day file, so the clean-up must pass it by.
        crest::harness::WriteFile(logs + "/notes.txt", "kept");
        auto clock = std::make_shared<crest::log::FixedClock>(LocalTime{2024, 3, 1, 9});
        SetLoggerClock(clock);
        SetLogFolder(dir.path());
        InitLogger();
        int logs_left = 0;
        for (const auto& entry : fs::directory_iterator(logs)) {
            // The comparison adds 1 for a .log file and 0 for anything else.
            logs_left += entry.path().extension() == ".log";
        }
        EXPECT_EQ(logs_left, old_files == 7 ? 1 : old_files + 1) << old_files;
        EXPECT_TRUE(fs::exists(logs + "/notes.txt"));
        // Starting the logger neither truncates today's file nor writes a line of its own.
        EXPECT_EQ(crest::harness::ReadFile(logs + "/log_2024-03-01.log"), "today\n");
        // The logger must let go of the folder before dir deletes it at the end of the round.
        ShutdownLogger();
    }
    SetLoggerClock(nullptr);
}

// Logging must never stop its caller. Past the LoggerReady check there is nothing to compare: the
// test passes when the calls return without throwing or crashing.
TEST(ModuleLoggerTest, WithoutLoggerOrWritableFolderTheCallsGoOn) {
    ShutdownLogger();
    WriteLogLine("Public.cpp", 1, "Public::A", "dropped");  // before InitLogger
    EXPECT_FALSE(LoggerReady());

    crest::harness::TempDir dir("dpnolog");
    // A plain file named Develop makes it impossible to create Develop/logs beneath the folder.
    crest::harness::WriteFile(dir.File("Develop"), "a file where the folder should be");
    SetLogFolder(dir.path());
    InitLogger();
    WriteLogLine("Public.cpp", 2, "Public::A", "nowhere to go");
    ShutdownLogger();
    SetLogFolder("");
}

TEST(ModuleLoggerTest, ThreadsWriteWholeLines) {
    testing::LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, as the loop goes on changing it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                WriteLogLine("Public.cpp", i, "Public::T", "thread " + std::to_string(t));
            }
        });
    }
    // Joining first means that all lines are written before the file is read.
    for (auto& thread : threads) thread.join();
    const auto messages = log.Messages();
    // 4 threads with 50 lines each make 200. Lines torn or run together would change this count or
    // break the prefix checked next.
    ASSERT_EQ(messages.size(), 200u);
    for (const auto& m : messages) EXPECT_EQ(m.rfind("thread ", 0), 0u) << m;
}

}  // namespace
}  // namespace deskpanel
