// Added latency of the receiver: from a frame's write to the loopback socket
// to the decoded picture handed to the frame sink, at 720p and
// 1080p, 30 and 60 frames a second. Reported as counters (milliseconds):
// median, p99, and the frame interval they should stay under.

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

#include "bench_stream.h"
#include "screencast/cast_log.h"
#include "screencast/cast_receiver.h"

namespace {

using cast_bench::Clock;

// Stamps pictures by arrival order alone, so the nth arrival is taken for the nth frame sent. The
// receiver calls OnFrame while the bench thread is still sending, hence the lock.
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

void BM_AddedLatency(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int fps = static_cast<int>(state.range(2));
    const int count = fps * 5;
    const auto frames = cast_bench::EncodeWireFrames(width, height, fps, count, false);

    for (auto _ : state) {
        // Declared before the receiver, which is handed references to both, so they are destroyed
        // after it on the early returns too.
        TimingSink sink;
        NoHost host;
        const auto receiver = cast_bench::StartLoopbackReceiver(host, sink);
        const int fd = cast_bench::ConnectLoopback(receiver->port());
        if (fd < 0) {
            state.SkipWithError("connect failed");
            return;
        }
        const auto sent = cast_bench::SendPaced(fd, frames, fps);
        // Gives the last frames time to be decoded before the connection closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(fd);
        receiver->Stop();

        std::vector<double> latency;
        {
            std::lock_guard lock(sink.mutex);
            // Pairs by position, which holds while each frame yields one picture in order; the
            // shorter list sets the limit. The `pictures` counter beside `frames` shows whether
            // the counts agree.
            const std::size_t n = std::min(sent.size(), sink.arrivals.size());
            for (std::size_t i = 0; i < n; ++i)
                latency.push_back(cast_bench::Milliseconds(sink.arrivals[i] - sent[i]));
            state.counters["pictures"] = static_cast<double>(sink.arrivals.size());
        }
        // Percentile returns 0 for an empty list, which would read as no latency at all.
        if (latency.empty()) {
            state.SkipWithError("no picture decoded");
            return;
        }
        state.counters["median_ms"] = cast_bench::Percentile(latency, 0.5);
        state.counters["p99_ms"] = cast_bench::Percentile(latency, 0.99);
        state.counters["interval_ms"] = 1000.0 / fps;
        state.counters["frames"] = static_cast<double>(count);
    }
}

// Width, height, frames a second. One iteration already sends five seconds of stream, 150 or 300
// frames, and a further one would overwrite the counters.
BENCHMARK(BM_AddedLatency)
    ->Args({1280, 720, 30})
    ->Args({1280, 720, 60})
    ->Args({1920, 1080, 30})
    ->Args({1920, 1080, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
