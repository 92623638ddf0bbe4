#pragma once
// The communication log of the classroom traffic: one line per event, the
// title, two blanks and the text. Lines go through the masking of secrets
// before they reach the sink, and heartbeat texts are not written at all.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace crest::comm {

// Where finished lines go: the rotating spdlog file of the teacher shell, or
// a memory list in tests.
class CommLogSink {
  public:
    virtual ~CommLogSink() = default;
    virtual void WriteLine(std::string_view line) = 0;
};

// Writes to the spdlog logger registered under `logger_name` (looked up at
// each line, so the shell may register it later); nothing while there is none.
std::unique_ptr<CommLogSink> MakeSpdlogCommSink(std::string logger_name = "COM");

class CommLog {
  public:
    explicit CommLog(std::unique_ptr<CommLogSink> sink);

    // Writes "title  text" unless the text holds "HeartBeat" anywhere.
    // Thread-safe. The teacher shell's WriteCommLog writes through one too.
    void Write(std::string_view title, std::string_view text);

    // False when lines go nowhere, so callers can skip building them.
    bool enabled() const { return sink_ != nullptr; }

    // A value that never reaches the log in clear (FTP password, tokens).
    void AddSecret(std::string value);

  private:
    std::unique_ptr<CommLogSink> sink_;
    std::mutex secrets_mutex_;  // guards secrets_
    std::vector<std::string> secrets_;
};

}  // namespace crest::comm
