#pragma once
// The main log of a test program: glog set up in a folder of the test's own
// and every line captured with its severity. At the end each log file is
// scanned for the secrets the tests hand out (texts holding "SECRET").

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace calltest {

inline constexpr const char* kSecretMark = "SECRET";

struct LogLine {
    google::LogSeverity severity;
    std::string text;
};

class LogCapture : public google::LogSink {
  public:
    void send(google::LogSeverity severity, const char* full_filename, const char* base_filename,
              int line, const google::LogMessageTime& time, const char* message,
              size_t length) override;
    void Clear();
    std::vector<LogLine> Lines();
    // The texts of the lines, oldest first.
    std::vector<std::string> Texts();
    // Lines that contain `text`, of any severity, or of `severity` only.
    int Count(const std::string& text);
    int Count(const std::string& text, google::LogSeverity severity);

  private:
    std::mutex mutex_;  // guards lines_
    std::vector<LogLine> lines_;
};

// The program's capture (installed with the main log before the first test).
LogCapture& Logs();

}  // namespace calltest
