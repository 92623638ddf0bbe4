#pragma once
// Loopback sockets for the scripted FTP server.

#include <chrono>
#include <optional>
#include <string>

namespace ftppeer {

// A listening socket on 127.0.0.1:port, or -1.
int ListenOn(int port);

// True when `fd` has something to read (or was closed) within `limit`.
bool WaitReadable(int fd, std::chrono::milliseconds limit);

// The next line from `fd` without its CR LF, reading through `buffer`;
// nullopt when the peer closed the connection.
std::optional<std::string> ReadLine(int fd, std::string& buffer);

}  // namespace ftppeer
