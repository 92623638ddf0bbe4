#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace crest::harness {

// A server started as a child process in a process group of its own, with
// stdin from /dev/null and stdout/stderr appended to files. The child gets
// SIGKILL if the thread that started it dies (so a crashed or timed-out test
// leaves no servers behind): start servers from the main thread or from a
// thread that outlives them.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();  // Stop()
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is looked up on PATH when it has no '/'. `env` entries
    // ("NAME=value") are added to (or replace in) this process's environment.
    // Empty file names mean /dev/null. False when the spawn fails.
    bool Start(const std::vector<std::string>& argv, const std::string& stdout_file,
               const std::string& stderr_file, const std::vector<std::string>& env = {});

    // SIGTERM to the group, SIGKILL after `grace`, then reaps. Returns the
    // exit status as RunCommand does, or -1 when nothing was running.
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

    // False once the child has exited (reaps it).
    bool Running();
    pid_t pid() const { return pid_; }
    int exit_code() const { return exit_code_; }

  private:
    pid_t pid_ = -1;
    int exit_code_ = -1;
};

}  // namespace crest::harness
