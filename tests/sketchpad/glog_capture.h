/*
 * Collects the text of glog messages by registering itself as a sink for as long as the object
 * lives; send appends and Lines returns a copy, both under one mutex.
 */
#pragma once
// The sketchpad's log lines (glog) while a test runs.

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace quillpad::test {

class GlogCapture : public google::LogSink {
  public:
    GlogCapture() { google::AddLogSink(this); }
    ~GlogCapture() override { google::RemoveLogSink(this); }
    // Not copyable, because glog is given this object's address.
    GlogCapture(const GlogCapture&) = delete;
    GlogCapture& operator=(const GlogCapture&) = delete;

    void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, size_t len) override {
        std::lock_guard lock(mutex_);
        // The length is passed along because glog does not end the text with a null.
        lines_.emplace_back(message, len);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    mutable std::mutex mutex_;  // guards lines_
    std::vector<std::string> lines_;
};

}  // namespace quillpad::test
