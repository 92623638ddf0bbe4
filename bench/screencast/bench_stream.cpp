/*
 * Encodes a whole stream up front, starts a receiver on loopback, writes the stream to it on a
 * fixed schedule and boils times down to percentiles. The order is encode, start, connect to the
 * receiver's port, send; the descriptor from ConnectLoopback is the caller's to close. A frame's
 * index in the encoded list is also its index in the returned send times and the number drawn into
 * its picture.
 */
#include "bench_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "cast_stream_writer.h"
#include "h264_encoder.h"
#include "picture_number.h"
#include "test_picture.h"

namespace cast_bench {

WireFrames EncodeWireFrames(int width, int height, int fps, int count, bool numbered) {
    crest::sender::H264Encoder encoder({width, height, fps, fps * 2, 8000000});
    WireFrames frames;
    for (int i = 0; i < count; ++i) {
        AVFrame& picture = *encoder.picture();
        crest::sender::DrawTestPicture(picture, i, 2);
        // Drawn last, so that the test picture cannot paint over the number.
        if (numbered) DrawPictureNumber(picture, i);
        frames.push_back(crest::sender::PacketizeFrame(encoder.Encode(i)));
    }
    return frames;
}

std::unique_ptr<crest::cast::CastReceiver> StartLoopbackReceiver(crest::cast::HostNotifier& host,
                                                                 crest::cast::FrameSink& sink,
                                                                 int decoder_threads) {
    crest::cast::ReceiverSettings settings;
    if (decoder_threads > 0) settings.decoder_threads = decoder_threads;
    settings.port = 0;
    settings.bind_address = "127.0.0.1";
    auto receiver = std::make_unique<crest::cast::CastReceiver>(settings, host, sink);
    receiver->StartListening();
    receiver->StartWorkers();
    receiver->StartDecoding();
    return receiver;
}

int ConnectLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<Clock::time_point> SendPaced(int fd, const WireFrames& frames, int fps) {
    std::vector<Clock::time_point> sent;
    const auto interval = std::chrono::microseconds(1000000 / fps);
    auto next = Clock::now();
    for (const auto& wire : frames) {
        // Stamped before the write: a sender thread that the system holds
        // back after its write returns would stamp the frame late.
        sent.push_back(Clock::now());
        // A failed write ends the run early with that frame's stamp included, so the result can be
        // shorter than `frames`.
        if (!crest::sender::WriteAll(fd, wire)) return sent;
        // Counted from the schedule, not from now, so a late write does not shift the frames after
        // it; a deadline already past makes the sleep return at once.
        next += interval;
        std::this_thread::sleep_until(next);
    }
    return sent;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank, with `p` from 0 to 1: 300 values at 0.99 give 0.99 * 299 + 0.5 = 296.51, so
    // index 296.
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace cast_bench
