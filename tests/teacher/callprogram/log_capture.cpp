/*
 * Sets up the main log for the whole test program and keeps a copy of each line in memory. An
 * environment registered before main starts the log and attaches the capture as a sink, so tests
 * can clear it, act and then count lines. When the tests are over it detaches the capture, flushes
 * the files and searches them for the secret mark. Lines can arrive from other threads, so access
 * to the list goes through one mutex.
 */
#include "log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/temp_dir.h"
#include "shell/main_log.h"

namespace calltest {
namespace {

class LogEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(lectern::GLog::GetInstance().Init(dir_.path()));
        google::AddLogSink(&Logs());
    }
    void TearDown() override {
        google::RemoveLogSink(&Logs());
        // glog buffers its lower severities, so without the flush the last lines could be absent
        // from the files read next.
        google::FlushLogFiles(google::GLOG_INFO);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                EXPECT_EQ(line.find(kSecretMark), std::string::npos)
                    << "a secret in " << entry.path() << ": " << line;
            }
        }
    }

  private:
    crest::harness::TempDir dir_{"mainlog"};
};

// The variable exists for its initializer, which registers the environment before the tests run.
// GoogleTest owns and deletes the object.
[[maybe_unused]] auto* g_logs = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

}  // namespace

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int,
                      const google::LogMessageTime&, const char* message, size_t length) {
    std::lock_guard lock(mutex_);
    // The message comes with its length and need not end in a zero, so the length sets where the
    // text stops.
    lines_.push_back({severity, std::string(message, length)});
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Returns a copy made under the lock. Texts and Count work on that copy and must not hold the
// mutex themselves, since it cannot be locked twice by one thread.
std::vector<LogLine> LogCapture::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() {
    std::vector<std::string> texts;
    for (const LogLine& line : Lines()) texts.push_back(line.text);
    return texts;
}

int LogCapture::Count(const std::string& text) {
    int count = 0;
    for (const LogLine& line : Lines()) count += line.text.find(text) != std::string::npos;
    return count;
}

int LogCapture::Count(const std::string& text, google::LogSeverity severity) {
    int count = 0;
    for (const LogLine& line : Lines())
        count += line.severity == severity && line.text.find(text) != std::string::npos;
    return count;
}

LogCapture& Logs() {
    // Built at first use, so it is there whichever source file asks for it first.
    static LogCapture capture;
    return capture;
}

}  // namespace calltest
