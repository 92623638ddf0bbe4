/*
 * Runs a function in a forked child whose address space is capped, so that running out of memory
 * there leaves the test process unharmed. The result comes back as an exit status.
 */
#include "harness/memory_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace crest::harness {
namespace {

rlim_t VirtualSize() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmSize: 2048 kB" the number is parsed up to the unit and gives 2048 * 1024 =
        // 2097152 bytes.
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    }
    return 0;
}

}  // namespace

int RunUnderMemoryLimit(std::size_t headroom, const std::function<int()>& body) {
    // The child inherits the parent's mappings, so the cap must cover them before `headroom` adds
    // anything.
    const rlim_t limit = VirtualSize() + headroom;
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const rlimit memory{limit, limit};
        ::setrlimit(RLIMIT_AS, &memory);
        int code = kThrew;
        try {
            code = body();
        } catch (...) {
            // Reported as such: the child must never go on into the test runner.
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    // Signals are shifted past 128: an abort (6) gives 134.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace crest::harness
