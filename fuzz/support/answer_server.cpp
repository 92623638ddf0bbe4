/*
 * Runs a small HTTP server on the loopback address that gives one settable body as the answer to
 * every complete request head. The constructor binds and starts a thread, which accepts one client
 * at a time, reads its request, answers and closes. The body is shared with the caller under a
 * mutex, while a stop flag ends the thread.
 */
#include "support/answer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace crest::fuzz {
namespace {

// Tested before each read, so a request can pass it by almost one buffer.
constexpr std::size_t kMaxRequest = 1 << 20;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The number of header `name` (lower case) in the lower-case head; 0 when
// it is not there.
long HeaderNumber(const std::string& head, std::string_view name) {
    // The line break in front keeps a name from matching inside another header's name; the 3 below
    // skips that break and the colon. A negative number counts as 0.
    const std::size_t at = head.find("\r\n" + std::string(name) + ":");
    if (at == std::string::npos) return 0;
    return std::max(0L, std::strtol(head.c_str() + at + name.size() + 3, nullptr, 10));
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

AnswerServer::AnswerServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, so the system picks a free one and getsockname reads it back.
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

AnswerServer::~AnswerServer() {
    stop_ = true;
    // Join comes before the close because Serve still polls the descriptor until it sees the flag.
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string AnswerServer::Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void AnswerServer::SetBody(std::string body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
}

void AnswerServer::Serve() {
    while (!stop_) {
        pollfd waiting{listen_fd_, POLLIN, 0};
        // The 100 ms timeout bounds how long an idle server takes to notice stop_.
        if (::poll(&waiting, 1, 100) <= 0) continue;
        const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Two seconds for each recv, not for the whole request, so a silent client cannot hold the
        // only thread for good.
        timeval limit{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Answer(client);
        ::close(client);
    }
}

void AnswerServer::Answer(int client) {
    // The request's head, then as much of its body as it announces.
    std::string request;
    char buffer[16384];
    std::size_t head_end = std::string::npos;
    while (head_end == std::string::npos && request.size() < kMaxRequest) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
        head_end = request.find("\r\n\r\n");
    }
    if (head_end == std::string::npos) return;
    const std::string head = Lower(request.substr(0, head_end + 2));
    if (head.find("\r\nexpect: 100-continue") != std::string::npos)
        SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
    // With head_end at 100 and a length of 20, the request is whole at 124 bytes.
    const std::size_t wanted =
        head_end + 4 + static_cast<std::size_t>(HeaderNumber(head, "content-length"));
    while (request.size() < wanted && request.size() < kMaxRequest) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string body;
    {
        // Copied so that the lock is not held while sending to a slow client.
        std::lock_guard lock(mutex_);
        body = body_;
    }
    const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    if (SendAll(client, answer)) ++served_;
    // The client reads the answer before the connection goes.
    ::shutdown(client, SHUT_WR);
    // Reads until the client closes or the timeout strikes; closing with unread bytes could reset
    // the connection and lose the answer.
    while (::recv(client, buffer, sizeof buffer, 0) > 0) {
    }
}

}  // namespace crest::fuzz
