// screen_sender: streams a test picture to a screen-cast receiver as a tablet
// would, encoded with libx264 and cut into 12-byte-header packets.
//
//   screen_sender --port N [--host 127.0.0.1] [--width 1280 --height 720]
//                 [--fps 30] [--frames 0 (endless)] [--gop 30] [--pattern 0|1]
//                 [--turn-every N]     swap width and height every N pictures
//                 [--turn-on-input 1]  swap them for each line read on stdin
//                 [--split N]          write in pieces of at most N bytes
//                 [--glue N]           write N frames in one write
//                 [--damage KIND:K]    garbage|badlength|shortlength|marker every K-th frame
//                 [--max-payload N] [--dump FILE] (the Annex B stream sent)
//                 [--hold-input 1] (after "all sent", keep the stream open until stdin ends)
//                 [--from ADDRESS] (the local address to send from, as a tablet at that address)
//
// Prints "connected" once connected and "closed" when the receiver closes
// the connection; exits 0 when all frames were sent, 3 when closed by the
// receiver, 1 on other errors.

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
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "cast_stream_writer.h"
#include "h264_encoder.h"
#include "platform/proc/signals.h"
#include "test_picture.h"

namespace {

using crest::sender::Damage;

struct Options {
    std::string host = "127.0.0.1";
    std::string from;  // the local address; empty: the system's choice
    int port = 0;
    int width = 1280;
    int height = 720;
    int fps = 30;
    long frames = 0;
    int gop = 30;
    int pattern = 0;
    int turn_every = 0;
    std::size_t split = 0;
    int glue = 1;
    Damage damage = Damage::kNone;
    int damage_every = 0;
    std::size_t max_payload = 15000;
    std::string dump;
    bool hold_input = false;     // keep the stream open until standard input ends
    bool turn_on_input = false;  // turn for each line on standard input
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--host")
            o.host = value;
        else if (key == "--from")
            o.from = value;
        else if (key == "--port")
            o.port = std::atoi(value.c_str());
        else if (key == "--width")
            o.width = std::atoi(value.c_str());
        else if (key == "--height")
            o.height = std::atoi(value.c_str());
        else if (key == "--fps")
            o.fps = std::max(1, std::atoi(value.c_str()));
        else if (key == "--frames")
            o.frames = std::atol(value.c_str());
        else if (key == "--gop")
            o.gop = std::max(1, std::atoi(value.c_str()));
        else if (key == "--pattern")
            o.pattern = std::atoi(value.c_str());
        else if (key == "--turn-every")
            o.turn_every = std::atoi(value.c_str());
        else if (key == "--split")
            o.split = static_cast<std::size_t>(std::atol(value.c_str()));
        else if (key == "--glue")
            o.glue = std::max(1, std::atoi(value.c_str()));
        else if (key == "--max-payload")
            o.max_payload = static_cast<std::size_t>(std::atol(value.c_str()));
        else if (key == "--dump")
            o.dump = value;
        else if (key == "--hold-input")
            o.hold_input = value == "1";
        else if (key == "--turn-on-input")
            o.turn_on_input = value == "1";
        else if (key == "--damage") {
            auto colon = value.find(':');
            std::string kind = value.substr(0, colon);
            o.damage_every = colon == std::string::npos ? 10 : std::atoi(value.c_str() + colon + 1);
            if (kind == "garbage")
                o.damage = Damage::kGarbage;
            else if (kind == "badlength")
                o.damage = Damage::kBadLength;
            else if (kind == "shortlength")
                o.damage = Damage::kShortLength;
            else if (kind == "marker")
                o.damage = Damage::kMarker;
            else
                return false;
        } else {
            return false;
        }
    }
    return o.port > 0 && o.port < 65536;
}

// True when the receiver has closed its side (or reset the connection).
bool ClosedByPeer(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char byte;
    return p.revents & (POLLRDHUP | POLLHUP | POLLERR) || ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

bool Write(int fd, const std::vector<std::uint8_t>& bytes, std::size_t split) {
    if (split == 0) return crest::sender::WriteAll(fd, bytes);
    // Small pieces with pauses, so the receiver sees them as separate reads.
    for (std::size_t pos = 0; pos < bytes.size(); pos += split) {
        if (!crest::sender::WriteAll(
                fd, std::span(bytes).subspan(pos, std::min(split, bytes.size() - pos))))
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    av_log_set_level(AV_LOG_ERROR);
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: screen_sender --port N [options]; see the source\n");
        return 1;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(o.port));
    if (!o.from.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (::inet_pton(AF_INET, o.from.c_str(), &local.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            std::fprintf(stderr, "bind to %s failed: %s\n", o.from.c_str(), std::strerror(errno));
            return 1;
        }
    }
    if (::inet_pton(AF_INET, o.host.c_str(), &addr.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "connect to %s:%d failed: %s\n", o.host.c_str(), o.port,
                     std::strerror(errno));
        return 1;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::printf("connected\n");
    std::fflush(stdout);

    std::unique_ptr<std::ofstream> dump;
    if (!o.dump.empty()) dump = std::make_unique<std::ofstream>(o.dump, std::ios::binary);

    bool portrait = false;
    auto encoder = std::make_unique<crest::sender::H264Encoder>(
        crest::sender::EncoderOptions{o.width, o.height, o.fps, o.gop, 4000000});
    if (!encoder->ok()) {
        std::fprintf(stderr, "%s\n", encoder->error().c_str());
        return 1;
    }
    const auto interval = std::chrono::microseconds(1000000 / o.fps);
    auto next = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> pending;
    int glued = 0;
    const auto turn = [&] {
        portrait = !portrait;
        int w = portrait ? o.height : o.width;
        int h = portrait ? o.width : o.height;
        encoder = std::make_unique<crest::sender::H264Encoder>(
            crest::sender::EncoderOptions{w, h, o.fps, o.gop, 4000000});
    };
    bool input_open = o.turn_on_input;
    for (long i = 0; o.frames == 0 || i < o.frames; ++i) {
        if (o.turn_every > 0 && i > 0 && i % o.turn_every == 0) turn();
        // A test turns the picture when it has seen the layout before.
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (input_open && ::poll(&input, 1, 0) > 0) {
            char lines[256];
            const ssize_t n = ::read(STDIN_FILENO, lines, sizeof lines);
            if (n <= 0) input_open = false;
            for (ssize_t k = 0; k < n; ++k) {
                if (lines[k] == '\n') turn();
            }
        }
        crest::sender::DrawTestPicture(*encoder->picture(), static_cast<int>(i), o.pattern);
        std::vector<std::uint8_t> unit = encoder->Encode(i);
        if (dump)
            dump->write(reinterpret_cast<const char*>(unit.data()),
                        static_cast<std::streamsize>(unit.size()));
        Damage damage =
            (o.damage_every > 0 && i > 0 && i % o.damage_every == 0) ? o.damage : Damage::kNone;
        std::vector<std::uint8_t> wire =
            crest::sender::DamagedFrame(unit, damage, static_cast<std::uint32_t>(i), o.max_payload);
        pending.insert(pending.end(), wire.begin(), wire.end());
        if (++glued < o.glue) continue;
        glued = 0;
        if (ClosedByPeer(fd) || !Write(fd, pending, o.split)) {
            std::printf("closed\n");
            std::fflush(stdout);
            return 3;
        }
        pending.clear();
        next += interval * o.glue;
        std::this_thread::sleep_until(next);
    }
    if (!pending.empty()) Write(fd, pending, o.split);
    if (dump) dump->flush();
    std::printf("all sent\n");
    std::fflush(stdout);
    if (o.hold_input) {
        // The receiver drops what it still holds when a sender goes: the test
        // says when it has seen every picture by closing our input.
        char ignored[256];
        while (::read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
        }
    }
    ::shutdown(fd, SHUT_WR);
    // Linger until the receiver has read everything and closes its side.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    ::poll(&p, 1, 2000);
    ::close(fd);
    return 0;
}
