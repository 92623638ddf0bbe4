// recordserver: the classroom recording server's stand-in for tests.
//
//   recordserver --port N --record FILE [--reply TEXT]... [--reply-size N]
//                [--reply-on stop|start|any] [--split K] [--gap-ms D] [--pad]
//                [--close-after-reply] [--refuse]
//
// Listens on 127.0.0.1 (port 0: any free one) and prints "listening on PORT".
// A command is a text's ANSI (GBK) bytes followed by zero bytes up to
// 2 x L + 1 bytes, L the text's length in characters. For each complete
// command it appends to FILE
//   command <TAB> connection <TAB> hex of the text <TAB> bytes <TAB> 1 when
//   every padding byte was zero, else 0
// and when a connection ends
//   closed <TAB> connection <TAB> hex of every byte the connection brought.
// Connections are numbered from 1 in the order their first bytes came; one
// that brought none (a check that the port accepts) is not recorded.
//
// Answers, on each command whose third field is the --reply-on word (stop by
// default; "any" for every command): each --reply text in order, --gap-ms
// apart (100), or with --reply-size one text of N bytes ("ok|1" followed by
// '.'s); --split K sends each in two writes, the first K bytes, then the rest
// after the gap; --pad pads each to 2 x L + 1 bytes with zeros. Without a
// reply it stays silent. --close-after-reply ends the connection after its
// answer; --refuse resets every connection as soon as it is accepted.
// SIGTERM or SIGINT stops it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/proc/signals.h"

namespace {

volatile sig_atomic_t g_stop = 0;

struct Options {
    int port = 0;
    std::string record = "recordserver.txt";
    std::vector<std::string> replies;
    std::string reply_on = "stop";
    std::size_t split = 0;
    int gap_ms = 100;
    bool pad = false;
    bool close_after_reply = false;
    bool refuse = false;
};

struct Connection {
    int number = 0;
    std::string pending;  // bytes not yet taken as a command
    std::string all;      // every byte received
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

void Record(const Options& options, const std::string& line) {
    std::ofstream out(options.record, std::ios::app);
    out << line << '\n';
}

// Characters of a GBK text: a lead byte from 0x81 takes the next byte along.
std::size_t GbkLength(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars)
        i += static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
    return chars;
}

std::string Field(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = text.find('|', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    return text.substr(start, text.find('|', start) - start);
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void Answer(const Options& options, int fd) {
    bool first = true;
    for (std::string reply : options.replies) {
        if (!first) Pause(options.gap_ms);
        first = false;
        if (options.pad) reply.resize(2 * GbkLength(reply) + 1, '\0');
        if (options.split > 0 && options.split < reply.size()) {
            SendAll(fd, reply.substr(0, options.split));
            Pause(options.gap_ms);
            SendAll(fd, reply.substr(options.split));
        } else {
            SendAll(fd, reply);
        }
    }
}

// Takes the complete commands at the front of the connection's bytes; true
// when the connection is to be closed.
bool TakeCommands(const Options& options, Connection& c, int fd) {
    for (;;) {
        const std::size_t zero = c.pending.find('\0');
        if (zero == std::string::npos) return false;
        const std::string text = c.pending.substr(0, zero);
        const std::size_t total = 2 * GbkLength(text) + 1;
        if (c.pending.size() < total) return false;
        const bool padded = c.pending.find_first_not_of('\0', zero) >= total;
        Record(options, "command\t" + std::to_string(c.number) + "\t" + Hex(text) + "\t" +
                            std::to_string(total) + "\t" + (padded ? "1" : "0"));
        c.pending.erase(0, total);
        if (!options.replies.empty() &&
            (options.reply_on == "any" || Field(text, 2) == options.reply_on)) {
            Answer(options, fd);
            if (options.close_after_reply) return true;
        }
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--pad") {
            options.pad = true;
        } else if (name == "--close-after-reply") {
            options.close_after_reply = true;
        } else if (name == "--refuse") {
            options.refuse = true;
        } else if (i + 1 < argc) {
            const std::string value = argv[++i];
            if (name == "--port") {
                options.port = std::atoi(value.c_str());
            } else if (name == "--record") {
                options.record = value;
            } else if (name == "--reply") {
                options.replies.push_back(value);
            } else if (name == "--reply-size") {
                std::string text = "ok|1";
                text.resize(static_cast<std::size_t>(std::atoi(value.c_str())), '.');
                options.replies.push_back(text);
            } else if (name == "--reply-on") {
                options.reply_on = value;
            } else if (name == "--split") {
                options.split = static_cast<std::size_t>(std::atoi(value.c_str()));
            } else if (name == "--gap-ms") {
                options.gap_ms = std::atoi(value.c_str());
            } else {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

int Listen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void Reset(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "recordserver: bad arguments\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = [](int) { g_stop = 1; };
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    const int listener = Listen(options.port);
    if (listener < 0) {
        std::fprintf(stderr, "recordserver: cannot listen on %d: %s\n", options.port,
                     std::strerror(errno));
        return 1;
    }
    std::printf("listening on %d\n", BoundPort(listener));
    std::fflush(stdout);

    std::map<int, Connection> connections;  // by socket
    int numbered = 0;
    while (!g_stop) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (const auto& [fd, c] : connections) fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 200) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                if (options.refuse) {
                    Reset(fd);
                } else {
                    connections[fd];
                }
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Connection& c = connections[fds[i].fd];
            char buffer[4096];
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof(buffer), 0);
            bool done = n <= 0;
            if (n > 0) {
                if (c.number == 0) c.number = ++numbered;
                c.all.append(buffer, static_cast<std::size_t>(n));
                c.pending.append(buffer, static_cast<std::size_t>(n));
                done = TakeCommands(options, c, fds[i].fd);
            }
            if (done) {
                if (c.number != 0)
                    Record(options, "closed\t" + std::to_string(c.number) + "\t" + Hex(c.all));
                ::close(fds[i].fd);
                connections.erase(fds[i].fd);
            }
        }
    }
    for (auto& [fd, c] : connections) {
        if (c.number != 0)
            Record(options, "closed\t" + std::to_string(c.number) + "\t" + Hex(c.all));
        ::close(fd);
    }
    ::close(listener);
    return 0;
}
