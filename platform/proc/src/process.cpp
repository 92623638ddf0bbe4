/*
 * Programs are started with posix_spawn and followed through a Child until their exit status has
 * been collected. Reap is the one place that records the end, in ended_ and exit_code_, and Wait,
 * Running, Terminate and the destructor all go through it. Waiting is split in two: WaitReadable
 * notices the end without collecting the status, then Reap collects it. A Child dropped while its
 * program runs leaves the collecting to a detached thread.
 */
#include "platform/proc/process.h"
#include "platform/thread/named_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace crest::proc {
namespace {

// A program that returned 3 gives 3; one ended by SIGKILL (9) gives 137.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Waits for `pid` to become reapable, at most `limit`; true when it is.
bool WaitReadable(pid_t pid, std::chrono::milliseconds limit) {
    // The descriptor turns readable when the process ends, so poll can wait with a time limit,
    // which waitpid does not offer.
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // A negative timeout makes poll wait without limit; other limits are capped at 2^30 ms,
        // about 12 days, to fit an int.
        int timeout = limit == std::chrono::milliseconds::max()
                          ? -1
                          : static_cast<int>(std::min<long long>(limit.count(), 1LL << 30));
        int rc;
        do {
            rc = ::poll(&p, 1, timeout);
        } while (rc < 0 && errno == EINTR);
        ::close(fd);
        return rc > 0;
    }
    // Kernels without pidfd: poll the status.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        siginfo_t info{};
        // WNOWAIT leaves the status in place for Reap to collect. With WNOHANG the call also
        // succeeds when nothing has ended, and then si_pid is still 0.
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid)
            return true;
        if (limit != std::chrono::milliseconds::max() &&
            std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

Child::~Child() {
    if (ended_ || Reap(false)) return;
    pid_t pid = pid_;
    // The thread gets its own copy of the pid because this object is gone by the time the program
    // ends.
    crest::thread::StartNamed("proc-reap", [pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool Child::Reap(bool block) {
    if (ended_) return true;
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (rc < 0 && errno == EINTR);
    // A result of 0 means the program still runs, so nothing is recorded and a later call asks
    // again.
    if (rc == pid_) {
        exit_code_ = ExitCodeOf(status);
        ended_ = true;
    } else if (rc < 0 && errno == ECHILD) {
        ended_ = true;  // reaped elsewhere; the code is unknown
    }
    return ended_;
}

bool Child::Wait(std::chrono::milliseconds limit) {
    if (Reap(false)) return true;
    // One last look catches a program that ended just after the limit ran out.
    if (!WaitReadable(pid_, limit)) return Reap(false);
    return Reap(true);
}

bool Child::Running() { return !Reap(false); }

bool Child::Terminate() {
    // Once the status is collected the kernel may give the pid to another process, so the signal
    // goes out only while the child is still unreaped.
    if (Reap(false)) return false;
    ::kill(pid_, SIGKILL);
    Reap(true);
    return true;
}

std::unique_ptr<Child> StartHidden(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const StartOptions& options, std::string* error) {
    // The vectors hold pointers into the caller's strings, which only need to last until the spawn
    // call returns. Both lists must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (options.environment) {
        for (const std::string& entry : *options.environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.discard_output) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (!options.working_folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());

    // The program starts with every signal at its default and none blocked,
    // whatever this process has changed.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // The mask and the default set take effect only when their flags are given here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    // An environment that is present but has no entries starts the program with none at all; only
    // nullopt passes on ours.
    char** env = options.environment ? envp.data() : environ;
    int rc = program.find('/') == std::string::npos
                 ? posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), env)
                 : posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), env);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // The spawn calls return the error number instead of setting errno.
        if (error != nullptr) *error = "cannot start " + program + ": " + std::strerror(rc);
        return nullptr;
    }
    return std::unique_ptr<Child>(new Child(pid));
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const StartOptions& options, std::string* error) {
    // The temporary Child is destroyed right here, and its destructor arranges the reaping.
    return StartHidden(program, arguments, options, error) != nullptr;
}

}  // namespace crest::proc
