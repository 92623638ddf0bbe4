// Added latency of the receiver: from the last byte of a frame written to the
// loopback socket to the decoded picture handed to the frame sink, at 720p and
// 1080p, 30 and 60 frames a second. Reported as counters (milliseconds):
// median, p99, and the frame interval they should stay under.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "cast_stream_writer.h"
#include "h264_encoder.h"
#include "screencast/cast_log.h"
#include "screencast/cast_receiver.h"
#include "test_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

class TimingSink : public crest::cast::FrameSink {
  public:
    void OnFrame(const AVFrame&) override {
        std::lock_guard lock(mutex);
        arrivals.push_back(Clock::now());
    }
    void OnClear() override {}
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;  // guarded by mutex
};

class NoHost : public crest::cast::HostNotifier {
  public:
    void SenderGone() override {}
};

std::vector<std::vector<std::uint8_t>> EncodeFrames(int width, int height, int fps, int count) {
    crest::sender::H264Encoder encoder({width, height, fps, fps * 2, 8000000});
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        crest::sender::DrawTestPicture(*encoder.picture(), i, 2);
        frames.push_back(crest::sender::PacketizeFrame(encoder.Encode(i)));
    }
    return frames;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    std::size_t i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

void BM_AddedLatency(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int fps = static_cast<int>(state.range(2));
    const int count = fps * 5;
    const auto frames = EncodeFrames(width, height, fps, count);

    for (auto _ : state) {
        TimingSink sink;
        NoHost host;
        crest::cast::ReceiverSettings settings;
        settings.port = 0;
        settings.bind_address = "127.0.0.1";
        crest::cast::CastReceiver receiver(settings, host, sink);
        receiver.StartListening();
        receiver.StartWorkers();
        receiver.StartDecoding();

        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(receiver.port());
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            state.SkipWithError("connect failed");
            return;
        }
        std::vector<Clock::time_point> sent;
        const auto interval = std::chrono::microseconds(1000000 / fps);
        auto next = Clock::now();
        for (const auto& wire : frames) {
            const std::uint8_t* p = wire.data();
            std::size_t left = wire.size();
            while (left > 0) {
                ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
                if (n <= 0) break;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            sent.push_back(Clock::now());
            next += interval;
            std::this_thread::sleep_until(next);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(fd);
        receiver.Stop();

        std::vector<double> latency;
        {
            std::lock_guard lock(sink.mutex);
            const std::size_t n = std::min(sent.size(), sink.arrivals.size());
            for (std::size_t i = 0; i < n; ++i) {
                latency.push_back(
                    std::chrono::duration<double, std::milli>(sink.arrivals[i] - sent[i]).count());
            }
            state.counters["pictures"] = static_cast<double>(sink.arrivals.size());
        }
        if (latency.empty()) {
            state.SkipWithError("no picture decoded");
            return;
        }
        state.counters["median_ms"] = Percentile(latency, 0.5);
        state.counters["p99_ms"] = Percentile(latency, 0.99);
        state.counters["interval_ms"] = 1000.0 / fps;
        state.counters["frames"] = static_cast<double>(count);
    }
}

BENCHMARK(BM_AddedLatency)
    ->Args({1280, 720, 30})
    ->Args({1280, 720, 60})
    ->Args({1920, 1080, 30})
    ->Args({1920, 1080, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
