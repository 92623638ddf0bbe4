/*
 * Starts a child program with its standard input and output on two pipes, and collects its exit
 * status and text. The constructor spawns, the caller may feed lines or end the input, and Wait
 * polls for the exit while draining the output. A pid_ of -1 means there is no child left to wait
 * for or kill, and the destructor kills and reaps one that is still held.
 */
#include "sender_process.h"

#include "platform/proc/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace crest::cast::testing {

SenderProcess::SenderProcess(int port, const std::vector<std::string>& args) {
    const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    std::string program = std::string(dir ? dir : ".") + "/screen_sender";
    std::vector<std::string> argv{program, "--port", std::to_string(port)};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers reach into the strings of argv, so argv must not change until the spawn is
    // done.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    int pipe_fds[2];
    int input_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the
    // write end of its own input, it would not see end of file after CloseInput.
    if (::pipe2(input_fds, O_CLOEXEC) != 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, input_fds[0], 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    ::close(input_fds[0]);
    in_ = input_fds[1];
    out_ = pipe_fds[0];
    ::fcntl(out_, F_SETFL, O_NONBLOCK);
}

SenderProcess::~SenderProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    CloseInput();
}

void SenderProcess::CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

bool SenderProcess::WriteLine(const std::string& line) {
    const crest::proc::ThreadBrokenPipeBlock no_signal;  // a sender that went fails the write
    const std::string text = line + "\n";
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string SenderProcess::output() {
    char buffer[4096];
    ssize_t n;
    while (out_ >= 0 && (n = ::read(out_, buffer, sizeof buffer)) > 0) text_.append(buffer, n);
    return text_;
}

int SenderProcess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped here, so its id must not be signalled again by the destructor.
            pid_ = -1;
            output();
            // An exit code of 3 comes back as 3, while death by SIGKILL (9) comes back as 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // Draining on each turn keeps the pipe from filling up, which would block the child in its
        // write and hold off its exit.
        output();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

}  // namespace crest::cast::testing
