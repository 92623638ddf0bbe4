// Resident memory of a process with the screen-cast receiver, on a real X
// server (a private Xvfb): listening with no sender, while a sender casts
// 1080p at 60 pictures a second, and after the sender has gone. Counters in
// MiB; the receiver lets go of SDL, its GL and the decoder with the sender.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

#include "bench_stream.h"
#include "fixed_x_host.h"
#include "harness/x_window.h"
#include "harness/xvfb_display.h"
#include "screencast/cast_log.h"
#include "screencast/screen_cast_receiver.h"

namespace {

// A "Vm..." or "Rss..." line of /proc/self/status, in MiB.
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0.0;
}

double ResidentMiB() { return StatusMiB("VmRSS"); }

void BM_CastMemory(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    static crest::harness::XvfbDisplay xvfb(std::to_string(cast_bench::kScreenWidth) + "x" +
                                            std::to_string(cast_bench::kScreenHeight) + "x24");
    if (!xvfb.ok()) {
        state.SkipWithError(xvfb.error().c_str());
        return;
    }
    ::setenv("DISPLAY", xvfb.name().c_str(), 1);
    constexpr int kFps = 60;
    const auto frames = cast_bench::EncodeWireFrames(1920, 1080, kFps, 3 * kFps, false);
    for (auto _ : state) {
        crest::harness::TestXWindow window(xvfb.name(), cast_bench::kScreenWidth,
                                           cast_bench::kScreenHeight);
        auto owned = std::make_unique<crest::cast::testing::FixedXHost>(
            window.id(), cast_bench::kScreenWidth, cast_bench::kScreenHeight);
        const auto& host = *owned;
        crest::cast::ScreenCastReceiver receiver(std::move(owned));
        crest::cast::ReceiverSettings settings;
        settings.bind_address = "127.0.0.1";
        if (!window.ok() || !receiver.Init(0, "", settings) || !receiver.Run()) {
            state.SkipWithError("the receiver did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double idle = ResidentMiB();
        state.counters["idle_anon_MiB"] = StatusMiB("RssAnon");
        const int fd = cast_bench::ConnectLoopback(receiver.core()->port());
        if (fd < 0) {
            state.SkipWithError("connect failed");
            return;
        }
        cast_bench::SendPaced(fd, frames, kFps);
        const double casting = ResidentMiB();
        ::close(fd);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (host.gone == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state.counters["idle_MiB"] = idle;
        state.counters["casting_MiB"] = casting;
        state.counters["after_MiB"] = ResidentMiB();
        // What stays: the heap's and the libraries' pages (code taken up once).
        state.counters["after_anon_MiB"] = StatusMiB("RssAnon");
        state.counters["after_file_MiB"] = StatusMiB("RssFile");
        state.counters["drawn"] = static_cast<double>(receiver.renderer()->stats().drawn);
        receiver.Stop();
    }
}

BENCHMARK(BM_CastMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
