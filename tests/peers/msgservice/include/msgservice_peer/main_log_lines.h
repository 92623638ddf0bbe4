#pragma once
// The main log's lines while it lives, for tests that wait for what a worker
// thread logs (a publication's outcome) or check what the clients logged.

#include <glog/logging.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace crest::peer {

class MainLogLines : public google::LogSink {
  public:
    MainLogLines();
    ~MainLogLines() override;
    void send(google::LogSeverity severity, const char* full_filename, const char* base_filename,
              int line, const std::tm* time, const char* message, size_t length) override;

    std::vector<std::string> Lines() const;
    int Count(const std::string& fragment) const;
    bool Has(const std::string& fragment) const { return Count(fragment) > 0; }
    // True once `count` lines hold `fragment`, within `limit`.
    bool WaitForCount(const std::string& fragment, int count,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  private:
    mutable std::mutex mutex_;  // guards lines_
    std::vector<std::string> lines_;
};

}  // namespace crest::peer
