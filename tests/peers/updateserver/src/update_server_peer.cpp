/*
 * Runs the update server peer as a child process and talks to it in text lines over two pipes.
 * Start spawns the child and a reader thread, which splits the child's output into lines_; Command
 * and Expect wait on that list under mutex_ and changed_. The index taken_ marks how far Expect
 * has read, and Command looks for its answer from there on. Stop ends the input, waits for the
 * child, then joins the reader, in that order. Received and Lines copy what is still listed.
 */
#include "updateserver/update_server_peer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace updateserver {

std::string PeerProgramPath() {
    if (const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR"); dir != nullptr && *dir != '\0')
        return std::string(dir) + "/updateserver_peer";
    return UPDATESERVER_PEER_PATH;
}

UpdateServerPeer::~UpdateServerPeer() { Stop(); }

bool UpdateServerPeer::Start(const std::string& program) {
    const std::string path = program.empty() ? PeerProgramPath() : program;
    int in_pipe[2], out_pipe[2];
    // Close-on-exec leaves the child only the copies made by dup2 below. If it inherited the write
    // end of its own input, closing to_child_ would never show it the end of input.
    if (::pipe2(in_pipe, O_CLOEXEC) != 0) return false;
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
        ::close(in_pipe[0]);
        ::close(in_pipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), nullptr};
    const int rc = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent must drop its copy of the output's write end, or the reader would never see the
    // end of the output and Stop would hang in join.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    if (rc != 0) {
        pid_ = -1;
        Stop();
        return false;
    }
    reader_ = std::thread(&UpdateServerPeer::ReadOutput, this);
    auto line = Expect("listening ", std::chrono::seconds(10));
    if (!line) return false;
    // The prefix has 10 characters, so "listening 8080" gives 8080; text that is no number gives 0
    // and fails the start.
    port_ = std::atoi(line->c_str() + 10);
    return port_ > 0;
}

void UpdateServerPeer::Stop() {
    if (to_child_ >= 0) {
        ::close(to_child_);  // the end of input ends the peer
        to_child_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        // 100 tries 20 ms apart give the child about 2 seconds to leave before it is killed.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            ::usleep(20000);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    if (reader_.joinable()) reader_.join();
    if (from_child_ >= 0) {
        ::close(from_child_);
        from_child_ = -1;
    }
}

void UpdateServerPeer::ReadOutput() {
    // A chunk may end inside a line, so the rest waits here for the next read; a last line without
    // a newline is dropped.
    std::string pending;
    char chunk[4096];
    while (true) {
        const ssize_t n = ::read(from_child_, chunk, sizeof(chunk));
        if (n <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(n));
        std::size_t end;
        std::lock_guard lock(mutex_);
        while ((end = pending.find('\n')) != std::string::npos) {
            lines_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool UpdateServerPeer::Command(const std::string& line, std::chrono::milliseconds timeout) {
    if (to_child_ < 0) return false;
    const std::string bytes = line + "\n";
    if (::write(to_child_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;
    const std::string word = line.substr(0, line.find(' '));
    if (word == "queue" || word == "quit") return true;
    const char* answer = word == "close" ? "closed" : "sent";
    // The answer is the first "sent"/"closed"/"error" line after those taken.
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t scan = taken_;
    while (true) {
        for (; scan < lines_.size(); ++scan) {
            const std::string& l = lines_[scan];
            if (l == answer || l.rfind("error", 0) == 0) {
                const bool ok = l == answer;
                // Taking the answer out of the list keeps the next Command from mistaking it for
                // its own.
                lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(scan));
                return ok;
            }
        }
        if (ended_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) return false;
    }
}

std::optional<std::string> UpdateServerPeer::Expect(std::string_view prefix,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        for (std::size_t i = taken_; i < lines_.size(); ++i) {
            if (lines_[i].rfind(prefix, 0) == 0) {
                // Lines passed over on the way to the match are skipped for later Expect calls
                // too.
                taken_ = i + 1;
                return lines_[i];
            }
        }
        if (ended_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A line may have arrived just as the wait timed out, so look once more.
            for (std::size_t i = taken_; i < lines_.size(); ++i) {
                if (lines_[i].rfind(prefix, 0) == 0) {
                    taken_ = i + 1;
                    return lines_[i];
                }
            }
            return std::nullopt;
        }
    }
}

std::vector<std::string> UpdateServerPeer::Received() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const std::string& line : lines_) {
        if (line.rfind("recv ", 0) == 0) texts.push_back(line.substr(5));
    }
    return texts;
}

std::vector<std::string> UpdateServerPeer::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace updateserver
