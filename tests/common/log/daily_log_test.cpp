#include "common/log/daily_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/log/daily_log_kinds.h"
#include "common/log/operation_log.h"

namespace {

namespace fs = std::filesystem;
using crest::log::DailyLog;
using crest::log::FixedClock;
using crest::log::LocalTime;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DailyLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::path(::testing::TempDir()) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    std::string base() const { return base_.string(); }

    std::shared_ptr<FixedClock> clock_ =
        std::make_shared<FixedClock>(LocalTime{2024, 3, 3, 9, 5, 7, 42});
    fs::path base_;
};

TEST_F(DailyLogTest, WritesEachKindInItsFormat) {
    struct Case {
        crest::log::DailyLogOptions options;
        std::string file;
        std::string line;
    };
    const Case cases[] = {
        {crest::log::MyLogOptions(base(), "Kitbag_", "[Kitbag]"), "MyLog/Kitbag_20240303.log",
         "2024-03-03 09:05:07.042[Kitbag]: hello 7\n"},
        {crest::log::MyLogOptions(base(), "H264Test_", "[H264Test_]"),
         "MyLog/H264Test_20240303.log", "2024-03-03 09:05:07.042[H264Test_]: hello 7\n"},
        {crest::log::OperationLogOptions(base()), "Log/Operation_20240303.log",
         "2024-03-03 09:05:07.042(OPS): hello 7\n"},
        {crest::log::FolderLogOptions(base(), "log", "Diaplay_"), "log/Diaplay_20240303.log",
         "2024-03-03 09:05:07.042: hello 7\n"},
        {crest::log::ErrLogOptions(base(), "ErrMessage(%Y-%m-%d).log"),
         "ErrLog/ErrMessage(2024-03-03).log", "hello 7\r\n"},
    };
    for (const auto& c : cases) {
        DailyLog log(c.options, clock_);
        ASSERT_EQ(log.Writef("hello %d", 7), 0) << c.file;
        EXPECT_EQ(log.CurrentFile(), base() + "/" + c.file);
        EXPECT_EQ(ReadAll(base() + "/" + c.file), c.line) << c.file;
    }
}

TEST_F(DailyLogTest, AppendsInOrderAndStartsANewFileEachDay) {
    DailyLog log(crest::log::OperationLogOptions(base()), clock_);
    ASSERT_EQ(log.Write("first"), 0);
    ASSERT_EQ(log.Write("second"), 0);
    clock_->Set(LocalTime{2024, 3, 4, 0, 0, 0, 1});
    ASSERT_EQ(log.Write("next day"), 0);
    EXPECT_EQ(ReadAll(base() + "/Log/Operation_20240303.log"),
              "2024-03-03 09:05:07.042(OPS): first\n2024-03-03 09:05:07.042(OPS): second\n");
    EXPECT_EQ(ReadAll(base() + "/Log/Operation_20240304.log"),
              "2024-03-04 00:00:00.001(OPS): next day\n");
}

TEST_F(DailyLogTest, MasksSecretsAndCutsLongRecords) {
    DailyLog log(crest::log::MyLogOptions(base(), "Kitbag_", "[Kitbag]"), clock_);
    ASSERT_EQ(log.Writef("GET %s", "http://h/a?token=T0KEN&x=1"), 0);
    ASSERT_EQ(log.Write(std::string(20000, 'x')), 0);
    const std::string text = ReadAll(log.CurrentFile());
    EXPECT_EQ(text.find("T0KEN"), std::string::npos);
    EXPECT_NE(text.find("token=***&x=1"), std::string::npos);
    const std::size_t second = text.find('\n') + 1;
    EXPECT_EQ(text.size() - second, DailyLog::kMaxRecord + 1);
    // A percent sign in a plain text is not a format.
    ASSERT_EQ(log.Write("100%s done"), 0);
    EXPECT_NE(ReadAll(log.CurrentFile()).find("100%s done\n"), std::string::npos);
}

TEST_F(DailyLogTest, FailsWhenTheFolderCannotBeMade) {
    // Only the last level is created: a missing parent is an error.
    crest::log::DailyLogOptions options = crest::log::OperationLogOptions(base() + "/missing");
    EXPECT_EQ(DailyLog(options, clock_).Write("x"), -1);
    options.create_parents = true;
    EXPECT_EQ(DailyLog(options, clock_).Write("x"), 0);
    // A file where the folder should be.
    std::ofstream(base() + "/blocker") << "x";
    EXPECT_EQ(
        DailyLog(crest::log::MyLogOptions(base() + "/blocker", "a_", "[a]"), clock_).Write("x"),
        -1);
}

TEST_F(DailyLogTest, DatePatternsFillEveryField) {
    const LocalTime t{2024, 12, 31, 23, 59, 58, 999};
    EXPECT_EQ(crest::log::FormatDatePattern("Venvue错误日志(%Y年%m月%d日).log", t),
              "Venvue错误日志(2024年12月31日).log");
    EXPECT_EQ(crest::log::FormatDatePattern("%H%M%S %% %q %", t), "235958 % %q %");
}

TEST(OperationLog, GoesToTheDataFoldersLog) {
    // The test home gives this process its own data folder.
    ASSERT_EQ(crest::log::WriteOperationLog("dwError = %d", 12002), 0);
    const std::string file = crest::log::OperationLog().CurrentFile();
    EXPECT_NE(file.find("/Log/Operation_"), std::string::npos);
    EXPECT_NE(ReadAll(file).find("(OPS): dwError = 12002\n"), std::string::npos);
}

}  // namespace
