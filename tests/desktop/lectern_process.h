#pragma once
// The teacher program started as its own process on an X screen, from a
// program folder of the run's own (its sweep of leftover publishers then
// meets only its own), with its window probe on a socket in a private folder.

#include <chrono>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace desktop {

class LecternProcess {
  public:
    // The run's files (program folder, probe folder, log) go into `folder`.
    explicit LecternProcess(std::string folder);
    ~LecternProcess();  // Stop()

    // Starts `lectern` of the build's program folder `build_bin` on
    // `display`, with `env` ("NAME=value") added to this process's. False,
    // with the reason in error(), when it could not be started.
    bool Start(const std::string& build_bin, const std::string& display,
               const std::vector<std::string>& env = {});
    // Waits up to `timeout` for the program to end by itself; true when it did.
    bool WaitForExit(std::chrono::milliseconds timeout);
    void Stop() { child_.Stop(); }
    bool Running() { return child_.Running(); }
    int pid() const { return child_.pid(); }
    int exit_code() const { return child_.exit_code(); }

    const std::string& probe_socket() const { return probe_socket_; }
    const std::string& program_folder() const { return program_folder_; }
    const std::string& error() const { return error_; }
    // The end of the program's output, for failure messages.
    std::string LogTail(std::size_t bytes = 3000) const;

  private:
    std::string folder_;
    std::string program_folder_;
    std::string probe_socket_;
    std::string log_;
    std::string error_;
    crest::harness::ChildProcess child_;
};

}  // namespace desktop
