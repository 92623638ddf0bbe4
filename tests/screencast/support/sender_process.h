#pragma once
// Runs the screen_sender peer as a child process.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace crest::cast::testing {

class SenderProcess {
  public:
    // Starts build/bin/screen_sender with `args` (after --port).
    SenderProcess(int port, const std::vector<std::string>& args);
    ~SenderProcess();

    bool started() const { return pid_ > 0; }
    // Waits for the exit; its code, or -1 on time-out (the process is then killed).
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Everything the sender printed so far (after Wait: all of it).
    std::string output();
    // Ends the sender's standard input (a sender started with --hold-input 1
    // then closes its stream).
    void CloseInput();
    // Writes a line to the sender's standard input (--turn-on-input 1 turns
    // the picture for each).
    bool WriteLine(const std::string& line);

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string text_;
};

}  // namespace crest::cast::testing
