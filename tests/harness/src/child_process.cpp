/*
 * Starts a program with its output sent to files, watches it, and ends it together with its
 * process group. Start stops an earlier child first, and the destructor stops the last one. A
 * positive pid_ means a child not yet reaped; Running and Stop both reap it, keep its exit code
 * and set pid_ back to -1, so a recycled pid is not signalled later.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "spawn.h"

namespace crest::harness {

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& stdout_file,
                         const std::string& stderr_file, const std::vector<std::string>& env) {
    Stop();
    exit_code_ = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_APPEND keeps what an earlier run wrote, and lets both streams share one file without
    // overwriting each other.
    const int flags = O_WRONLY | O_CREAT | O_APPEND;
    posix_spawn_file_actions_addopen(
        &actions, 1, stdout_file.empty() ? "/dev/null" : stdout_file.c_str(), flags, 0644);
    posix_spawn_file_actions_addopen(
        &actions, 2, stderr_file.empty() ? "/dev/null" : stderr_file.c_str(), flags, 0644);
    pid_ = detail::SpawnInGroup(argv, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return pid_ > 0;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // Zero from WNOHANG means the child exists but has not changed state.
    if (r == 0) return true;
    if (r == pid_) exit_code_ = detail::DecodeStatus(status);
    // Whatever it left in its group goes too.
    ::kill(-pid_, SIGKILL);
    pid_ = -1;
    return false;
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
    // With no child held the answer is -1, even if exit_code_ still keeps an earlier result.
    if (pid_ <= 0) return -1;
    if (!Running()) return exit_code_;
    ::kill(-pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + grace;
    int status = 0;
    for (;;) {
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            exit_code_ = detail::DecodeStatus(status);
            break;
        }
        if (r < 0) break;
        // Past the grace period SIGKILL cannot be caught, so the wait that follows may block.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid_, SIGKILL);
            if (::waitpid(pid_, &status, 0) == pid_) exit_code_ = detail::DecodeStatus(status);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-pid_, SIGKILL);  // helpers the server left in its group
    pid_ = -1;
    return exit_code_;
}

}  // namespace crest::harness
