/*
 * Runs a command to its end or to a timeout and collects stdout and stderr in one string. The
 * child is started in its own process group with both streams on one pipe. A loop then alternates
 * between checking for exit, checking the deadline and draining the pipe, so a child with much
 * output does not block on a full pipe. The group is killed at the end in either case.
 */
#include "harness/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "spawn.h"

namespace crest::harness {
namespace {

// Reads what is there now; false at end of stream or error.
bool Drain(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            continue;
        }
        // EAGAIN means the pipe is empty but still has a writer; a read of 0 means that the last
        // writer has closed it.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    CommandResult result;
    int fds[2];
    // With close-on-exec the child keeps only the copies made by dup2 below, so no stray write end
    // holds the stream open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = detail::SpawnInGroup(argv, {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (pid <= 0) {
        ::close(fds[0]);
        result.output = "cannot start " + argv.front();
        return result;
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool open = true;
    int status = 0;
    for (;;) {
        // Only the exit of the child itself ends the wait. A background process that still holds
        // the pipe open does not delay the result.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            result.exit_code = detail::DecodeStatus(status);
            if (open) Drain(fds[0], result.output);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // The negative pid kills the whole group. The exit code then normally reads 128 + 9 =
            // 137.
            result.timed_out = true;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.exit_code = detail::DecodeStatus(status);
            if (open) Drain(fds[0], result.output);
            break;
        }
        // The wait is short so that exit and deadline are checked often. After end of stream poll
        // would return at once, so the other branch sleeps instead of spinning.
        if (open) {
            pollfd p{fds[0], POLLIN, 0};
            ::poll(&p, 1, 20);
            open = Drain(fds[0], result.output);
        } else {
            ::usleep(10000);
        }
    }
    ::kill(-pid, SIGKILL);  // anything it left behind in its group
    ::close(fds[0]);
    return result;
}

}  // namespace crest::harness
