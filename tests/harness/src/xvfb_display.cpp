/*
 * Runs a private Xvfb server for the life of the object. The constructor finds the program, starts
 * it with the write end of a pipe and waits for the display number to come back, from which it
 * forms the name. pid_ and name_ are set only when that worked; otherwise error_ holds the reason
 * and the destructor has nothing to stop.
 */
#include "harness/xvfb_display.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace crest::harness {
namespace {

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // Searched last, so Xvfb is found even when PATH leaves this folder out.
    dirs += ":/usr/bin";
    std::size_t start = 0;
    // The last piece sets `start` to size + 1, which ends the loop. For "/a:/usr/bin", of length
    // 11, `start` goes 0, 3, 12.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& screen) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed (package xvfb)";
        return;
    }
    // Xvfb picks a free display number itself and writes it to the pipe, so
    // parallel tests (and other servers) never race for one.
    int fds[2];
    // A plain pipe is not close-on-exec, so the child inherits the descriptor under the same
    // number that -displayfd names.
    if (::pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    std::vector<std::string> args{
        xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, argv.data(), environ);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        error_ = "Xvfb could not be started";
        return;
    }
    std::string number;
    // This side has closed its write end by now, so if Xvfb dies the read gives end of stream and
    // the loop stops early.
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The number may arrive in parts, so reading goes on to the newline: "42\n" becomes the name
    // ":42".
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        // A timeout or an interrupted poll just leads back to the deadline check.
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[32];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        error_ = "Xvfb did not start";
        return;
    }
    pid_ = pid;
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

}  // namespace crest::harness
