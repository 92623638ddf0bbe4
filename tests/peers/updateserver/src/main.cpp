// The update server for tests: listens on a loopback port, takes the update
// agent's connection, prints what the agent sends and sends the orders that
// its standard input asks for.
//
//   updateserver_peer [--port N]        (0 or none: a free port)
//
// Output lines:  "listening PORT", "connected", "recv TEXT", "sent",
//                "disconnected", "closed", "error TEXT".
// Commands:      "send TEXT"          one frame
//                "split N TEXT"       one frame, its first N bytes, a pause, the rest
//                "pieces N TEXT"      one frame in pieces of N bytes with pauses
//                "queue TEXT"         a frame held back ...
//                "flush"              ... and all held frames in one write
//                "raw HEX"            bytes as they stand
//                "close"              ends the agent's connection
//                "quit"               ends the peer (so does the end of input)
// Texts are UTF-8 here and GBK on the wire.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/frame/frame_parser.h"
#include "common/frame/frame_writer.h"
#include "common/frame/net_msg_head.h"
#include "platform/proc/signals.h"
#include "platform/text/codepage.h"

namespace {

namespace frame = crest::frame;

// Used both to encode in Frame and to parse in Receive, so the two directions cannot differ in
// layout.
const frame::FrameFormat kFormat = frame::MakeServerFormat(1u << 20);

void Say(const std::string& line) {
    std::cout << line << std::endl;  // flushed: the driver reads line by line
}

// Turns a UTF-8 text into the bytes of one wire frame, or into an empty string when it cannot be
// encoded.
std::string Frame(const std::string& utf8) {
    auto bytes = frame::EncodeTextFrame(crest::text::Utf8ToAnsi(utf8), kFormat);
    return bytes ? *bytes : std::string();
}

// Repeats because send may accept only part of the bytes; false leaves an unknown part of them
// delivered.
bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Long enough that the agent will usually read the parts separately; TCP itself keeps no
// boundaries between writes.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

// Takes two digits at a time and drops an odd last one: "4a4" gives the single byte 0x4a.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    return out;
}

// Serves one agent at a time from a single thread. Listen must succeed before Run, whose poll loop
// hands new connections to Accept, input lines to Command and agent data to Receive. As everything
// shares that thread, the pauses in Send and Command also hold up reading.
class Peer {
  public:
    bool Listen(int port) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets a restarted peer bind the same fixed port while old connections still linger in
        // TIME_WAIT.
        const int one = 1;
        ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listen_fd_, 4) != 0)
            return false;
        // Port 0 made the system choose, so the real port is read back before it is announced.
        socklen_t length = sizeof(address);
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
        Say("listening " + std::to_string(ntohs(address.sin_port)));
        return true;
    }

    void Run() {
        std::string input;
        while (true) {
            // Rebuilt each round because conn_fd_ comes and goes. The listener is entry 0 and
            // standard input entry 1; entry 2 exists only while an agent is connected.
            std::vector<pollfd> fds = {{listen_fd_, POLLIN, 0}, {0, POLLIN, 0}};
            if (conn_fd_ >= 0) fds.push_back({conn_fd_, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents & POLLIN) Accept();
            // A closed input pipe may report only POLLHUP; the read then returns 0 and ends the
            // peer.
            if (fds[1].revents & (POLLIN | POLLHUP)) {
                char chunk[4096];
                const ssize_t n = ::read(0, chunk, sizeof(chunk));
                if (n <= 0) return;
                input.append(chunk, static_cast<std::size_t>(n));
                std::size_t end;
                // One read can bring several commands or part of one. Complete lines run in order,
                // and an unfinished tail waits in input for the next read.
                while ((end = input.find('\n')) != std::string::npos) {
                    std::string line = input.substr(0, end);
                    input.erase(0, end + 1);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (!Command(line)) return;
                }
            }
            if (fds.size() > 2 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) Receive();
        }
    }

  private:
    void Accept() {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        // A new connection replaces the current one without a "disconnected" line.
        if (conn_fd_ >= 0) ::close(conn_fd_);
        conn_fd_ = fd;
        // Half a frame from the old connection would otherwise be taken as the start of the new
        // stream. Frames in queued_ are kept.
        held_.clear();
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        Say("connected");
    }

    void Receive() {
        char chunk[4096];
        const ssize_t n = ::recv(conn_fd_, chunk, sizeof(chunk), 0);
        if (n <= 0) {
            ::close(conn_fd_);
            conn_fd_ = -1;
            Say("disconnected");
            return;
        }
        held_.append(chunk, static_cast<std::size_t>(n));
        // One read may complete several frames, so parsing goes on until the held bytes no longer
        // begin with a whole one.
        while (true) {
            const auto* bytes = reinterpret_cast<const std::byte*>(held_.data());
            const frame::ParseResult r = frame::ParseFrame({bytes, held_.size()}, kFormat);
            if (r.status == frame::ParseStatus::kTooLong) {
                Say("error frame too long");
                // Drops all held bytes but keeps the connection open, so parsing starts afresh
                // with whatever arrives next.
                held_.clear();
                return;
            }
            if (r.status != frame::ParseStatus::kFrame) return;
            // A view into held_, so it must be converted and printed before the erase below.
            const std::string_view text = frame::PayloadText({bytes, r.consumed});
            Say("recv " + crest::text::AnsiToUtf8(text));
            held_.erase(0, r.consumed);
        }
    }

    // Writes the bytes in chunks of `piece`, pausing between them, and answers with one line for
    // the whole. Ten bytes with piece 4 go out as 4, 4 and 2, with two pauses.
    bool Send(const std::string& bytes, std::size_t piece) {
        if (conn_fd_ < 0) {
            Say("error not connected");
            return false;
        }
        // Zero means everything in one go; left at 0, the loop below would never advance.
        if (piece == 0) piece = bytes.size();
        for (std::size_t i = 0; i < bytes.size(); i += piece) {
            if (i > 0) Pause();
            if (!SendAll(conn_fd_, bytes.substr(i, piece))) {
                Say("error send failed");
                return false;
            }
        }
        Say("sent");
        return true;
    }

    // false ends the peer.
    bool Command(const std::string& line) {
        // Without a blank, find gives npos, so the whole line becomes the word and rest is empty.
        const std::size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (word == "send") {
            Send(Frame(rest), 0);
        } else if (word == "split" || word == "pieces") {
            const std::size_t gap = rest.find(' ');
            const std::size_t n = std::strtoul(rest.substr(0, gap).c_str(), nullptr, 10);
            const std::string bytes = Frame(gap == std::string::npos ? "" : rest.substr(gap + 1));
            if (word == "pieces") {
                // "pieces 0" therefore sends the frame whole, since Send reads 0 as no splitting.
                Send(bytes, n);
            } else if (conn_fd_ >= 0 && n < bytes.size()) {
                // Calls SendAll directly so that the first part prints no "sent"; the Send after
                // the pause gives the only one.
                SendAll(conn_fd_, bytes.substr(0, n));
                Pause();
                Send(bytes.substr(n), 0);
            } else {
                // Reached with no agent, where Send reports the error, or when N covers the whole
                // frame and there is nothing to split.
                Send(bytes, 0);
            }
        } else if (word == "queue") {
            // Prints no answer, so a driver must not wait for one until "flush".
            queued_ += Frame(rest);
        } else if (word == "flush") {
            Send(queued_, 0);
            // Emptied even if the send failed, so a later flush does not repeat these frames.
            queued_.clear();
        } else if (word == "raw") {
            Send(FromHex(rest), 0);
        } else if (word == "close") {
            if (conn_fd_ >= 0) ::close(conn_fd_);
            // Takes the connection out of the next poll and makes later sends answer "error not
            // connected". "closed" is printed even if none was open.
            conn_fd_ = -1;
            Say("closed");
        } else if (word == "quit") {
            return false;
        } else if (!word.empty()) {
            Say("error unknown command " + word);
        }
        return true;
    }

    int listen_fd_ = -1;
    int conn_fd_ = -1;
    // Bytes received but not yet parsed; they begin at a frame boundary unless the agent sent
    // stray data.
    std::string held_;
    // Encoded frames waiting for "flush"; they outlive a change of connection.
    std::string queued_;
};

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    int port = 0;
    // Stops one short of the end so that argv[i + 1] exists: a final "--port" without a value is
    // ignored. If it is given twice, the last wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
    }
    Peer peer;
    if (!peer.Listen(port)) {
        std::cerr << "cannot listen on port " << port << "\n";
        return 2;
    }
    peer.Run();
    return 0;
}
