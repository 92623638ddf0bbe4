/*
 * Runs a small loopback HTTP server on its own thread that gives clients hard-to-finish answers: a
 * body without end, a huge declared length, or a slow trickle. The constructor opens the listening
 * socket and learns the port before the thread starts. Serve then takes one client at a time,
 * reads its request head, lets Answer write until the client leaves or stop_ is set, and closes
 * the connection. Socket waits are cut into 50 ms polls, so the destructor can set stop_ and join.
 */
#include "harness/bad_http_server.h"

#include "harness/free_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string_view>

namespace crest::harness {
namespace {

// Writes all of `data` unless the client went away or the server stops.
bool SendAll(int fd, std::string_view data, const std::atomic<bool>& stop) {
    while (!data.empty() && !stop) {
        pollfd p{fd, POLLOUT, 0};
        // A timeout goes round again, so `stop` is looked at even while the client reads nothing
        // and its window stays full.
        if (::poll(&p, 1, 50) <= 0) continue;
        // MSG_NOSIGNAL makes a write to a closed connection return an error; a SIGPIPE would by
        // default end the whole test process.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return data.empty();
}

// Reads up to the blank line that ends the request's head.
bool ReadHead(int fd, const std::atomic<bool>& stop) {
    std::string head;
    char buffer[1024];
    // The search covers all bytes so far, so a blank line split between two reads is still found;
    // the size bound ends a head that never finishes.
    while (!stop && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head.find("\r\n\r\n") != std::string::npos;
}

}  // namespace

BadHttpServer::BadHttpServer(Mode mode, std::chrono::milliseconds interval)
    : mode_(mode), interval_(interval) {
    listen_fd_ = ListenOnLoopback(&port_);
    thread_ = std::thread(&BadHttpServer::Serve, this);
}

BadHttpServer::~BadHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_fd_);
}

std::string BadHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void BadHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++served_;
        if (ReadHead(client, stop_)) Answer(client);
        ::close(client);
    }
}

void BadHttpServer::Answer(int client) {
    const std::string piece(64 * 1024, 'x');
    switch (mode_) {
        case Mode::kEndless:
        case Mode::kHugeSize: {
            // Without a Content-Length only the closing of the connection ends the body, so
            // kEndless never looks complete; kHugeSize promises 10^12 bytes up front.
            const std::string head =
                mode_ == Mode::kEndless
                    ? "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
                    : "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n";
            if (!SendAll(client, head, stop_)) return;
            while (SendAll(client, piece, stop_)) sent_ += piece.size();
            return;
        }
        case Mode::kTrickle: {
            if (!SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", stop_)) return;
            // One byte per pass matches the declared 1000: with an interval of 100 ms the body
            // takes about 100 s.
            for (int i = 0; i < 1000 && !stop_; ++i) {
                if (!SendAll(client, "x", stop_)) return;
                ++sent_;
                std::this_thread::sleep_for(interval_);
            }
            return;
        }
    }
}

}  // namespace crest::harness
