#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace crest::harness {

struct CommandResult {
    int exit_code = -1;      // exit status; 128+N when killed by signal N; -1 when not run
    bool timed_out = false;  // killed because `timeout` passed
    std::string output;      // stdout and stderr together
};

// Runs argv (argv[0] looked up on PATH when it has no '/') with stdin from
// /dev/null, in a process group of its own, and waits at most `timeout`.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace crest::harness
