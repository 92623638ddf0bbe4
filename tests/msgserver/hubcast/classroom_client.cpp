/*
 * Wraps texts into frames and takes them apart again on a blocking TCP socket. A failed bind or
 * connect in the constructor leaves fd_ at -1, after which SendText and Fill return false.
 * ReadText calls Fill twice, first for the header and then for the whole frame, under one
 * deadline. Bytes received beyond a frame stay in buffer_ for the next call.
 */
#include "classroom_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace hubcast::testing {

ClassroomClient::ClassroomClient(int port, const std::string& source) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding first fixes the address the server sees as the peer; the port in `from` is 0, so the
    // system picks a free one.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof(from)) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
        Close();
}

ClassroomClient::~ClassroomClient() { Close(); }

void ClassroomClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ClassroomClient::SendText(std::string_view text) {
    if (fd_ < 0) return false;
    std::string frame(28, '\0');
    frame[0] = 4;
    std::memcpy(&frame[1], "HEAD", 4);
    // The length counts the closing NUL. For "hi" it is 3, stored low byte first in bytes 12 to 15
    // as 3, 0, 0, 0, and the frame is 28 + 3 = 31 bytes long.
    const std::uint32_t length = static_cast<std::uint32_t>(text.size() + 1);
    for (int i = 0; i < 4; ++i) frame[12 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    frame.append(text);
    frame.push_back('\0');
    std::size_t done = 0;
    // send may take only part of the frame, so the loop goes on from the first byte not yet taken.
    while (done < frame.size()) {
        const ssize_t n = ::send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ClassroomClient::Fill(std::size_t count, std::chrono::steady_clock::time_point deadline) {
    // `count` is the total the buffer must hold, not a number of further bytes; what an earlier
    // read left over counts towards it.
    while (buffer_.size() < count) {
        // The rest is computed anew on each pass, so data trickling in cannot stretch the wait
        // beyond the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fd_ < 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> ClassroomClient::ReadText(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!Fill(28, deadline)) return std::nullopt;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(buffer_[12 + i]))
                  << (8 * i);
    // The header is still in the buffer here. After a time-out nothing is lost, and the next
    // ReadText starts again at the same frame.
    if (!Fill(28 + length, deadline)) return std::nullopt;
    std::string payload = buffer_.substr(28, length);
    buffer_.erase(0, 28 + length);
    // Cuts the text at its first NUL, which also removes the one that the length counts.
    payload.resize(std::strlen(payload.c_str()));
    return payload;
}

}  // namespace hubcast::testing
