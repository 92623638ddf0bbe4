#pragma once
// Starting programs: hidden (no window, input from /dev/null), from an
// argument vector and never through a shell, so no text handed over can turn
// into another command.

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace crest::proc {

struct StartOptions {
    std::string working_folder;  // empty: the caller's
    // Complete environment as "NAME=value" texts; nullopt: the caller's.
    std::optional<std::vector<std::string>> environment;
    bool discard_output = false;  // standard output and error to /dev/null
};

// A started program. Dropping the object without waiting lets the program run
// on; it is reaped in the background when it ends, so it leaves no zombie.
class Child {
  public:
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Waits up to `limit` for the program to end; true when it has ended.
    // std::chrono::milliseconds::max() waits without limit.
    bool Wait(std::chrono::milliseconds limit);
    bool Running();
    // The exit code once ended: the program's status, or 128 + the signal
    // number that ended it. -1 while it runs.
    int exit_code() const { return exit_code_; }
    // Ends the program at once (SIGKILL) and reaps it; true when it was running.
    bool Terminate();

  private:
    friend std::unique_ptr<Child> StartHidden(const std::string&, const std::vector<std::string>&,
                                              const StartOptions&, std::string*);
    explicit Child(pid_t pid) : pid_(pid) {}
    bool Reap(bool block);

    pid_t pid_;
    int exit_code_ = -1;
    bool ended_ = false;
};

// Starts `program` (a path; a bare name is looked up on PATH) with `arguments`
// after argv[0]. Null on failure, with the reason in *error.
std::unique_ptr<Child> StartHidden(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const StartOptions& options = {}, std::string* error = nullptr);

// Starts and forgets: true when the program was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const StartOptions& options = {}, std::string* error = nullptr);

}  // namespace crest::proc
