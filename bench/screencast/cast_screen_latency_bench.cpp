// Added latency of the screen cast as a viewer sees it: from a frame's write
// to the receiver's socket to that picture on the screen of a real X server
// (a private Xvfb), read back from the screen by a client of its own. Each picture carries its
// number (picture_number.h), so the grab tells which picture the screen shows.
//
// The receiver runs as the library runs it: the decode thread, the render
// thread drawing with SDL into a full-screen X window, the product's
// settings. Counters (milliseconds): median, p99 and max on screen, the
// same for the decoded picture handed to the renderer, the frame interval,
// and how many pictures reached the screen. The first half second (the
// renderer is made at the first picture) is left out.

#include <unistd.h>
#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "bench_stream.h"
#include "fixed_x_host.h"
#include "harness/x_window.h"
#include "harness/xvfb_display.h"
#include "picture_number.h"
#include "screencast/cast_log.h"
#include "screencast/cast_receiver.h"
#include "screencast/picture_geometry.h"
#include "screencast/sdl_renderer.h"

namespace {

using cast_bench::Clock;

using cast_bench::kScreenHeight;
using cast_bench::kScreenWidth;

// The first time each picture number was seen.
class Sightings {
  public:
    void Saw(int number, Clock::time_point when) {
        if (number < 0) return;
        std::lock_guard lock(mutex_);
        seen_.emplace(number, when);
    }
    std::map<int, Clock::time_point> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    mutable std::mutex mutex_;
    std::map<int, Clock::time_point> seen_;  // guarded by mutex_
};

// Notes when each decoded picture reaches the renderer, and hands it on.
class DecodedSink : public crest::cast::FrameSink {
  public:
    DecodedSink(crest::cast::FrameSink& next, Sightings& decoded)
        : next_(next), decoded_(decoded) {}
    void OnFrame(const AVFrame& picture) override {
        const auto now = Clock::now();
        const std::uint8_t* row =
            picture.data[0] + cast_bench::kNumberCell / 2 * picture.linesize[0];
        decoded_.Saw(cast_bench::ReadPictureNumber([&](int x) { return row[x]; }), now);
        next_.OnFrame(picture);
    }
    void OnClear() override { next_.OnClear(); }

  private:
    crest::cast::FrameSink& next_;
    Sightings& decoded_;
};

// Reads the row through the number's cells off the screen until stopped.
void WatchScreen(const std::string& display, const crest::cast::PictureRect& where,
                 const std::atomic<bool>& stop, Sightings& shown) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto y = static_cast<std::int16_t>(where.y + cast_bench::kNumberCell / 2);
    while (!stop) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                          static_cast<std::int16_t>(where.x), y, cast_bench::kNumberWidth, 1, ~0u),
            nullptr);
        const auto now = Clock::now();
        if (reply) {
            const std::uint8_t* pixels = xcb_get_image_data(reply);  // B, G, R, X
            shown.Saw(cast_bench::ReadPictureNumber([&](int x) {
                          const std::uint8_t* p = pixels + 4 * x;
                          return (p[0] + p[1] + p[2]) / 3;
                      }),
                      now);
            std::free(reply);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    xcb_disconnect(connection);
}

void Latencies(const std::vector<Clock::time_point>& sent,
               const std::map<int, Clock::time_point>& seen, int skip, std::vector<double>& out) {
    for (const auto& [number, when] : seen) {
        if (number < skip || number >= static_cast<int>(sent.size())) continue;
        out.push_back(cast_bench::Milliseconds(when - sent[static_cast<std::size_t>(number)]));
    }
}

void BM_OnScreenLatency(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    static crest::harness::XvfbDisplay xvfb(std::to_string(kScreenWidth) + "x" +
                                            std::to_string(kScreenHeight) + "x24");
    if (!xvfb.ok()) {
        state.SkipWithError(xvfb.error().c_str());
        return;
    }
    ::setenv("DISPLAY", xvfb.name().c_str(), 1);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int fps = static_cast<int>(state.range(2));
    const int threads = static_cast<int>(state.range(3));
    const int count = fps * 10;
    const int skip = fps / 2;
    const auto frames = cast_bench::EncodeWireFrames(width, height, fps, count, true);
    const auto where = crest::cast::PlacePicture(width, height, kScreenWidth, kScreenHeight);

    for (auto _ : state) {
        crest::harness::TestXWindow window(xvfb.name(), kScreenWidth, kScreenHeight);
        crest::cast::testing::FixedXHost host(window.id(), kScreenWidth, kScreenHeight);
        crest::cast::SdlRenderer renderer(host, kScreenWidth, kScreenHeight);
        std::string error;
        if (!window.ok() || !renderer.Start(&error)) {
            state.SkipWithError(("no drawing: " + error).c_str());
            return;
        }
        Sightings decoded;
        Sightings shown;
        DecodedSink sink(renderer, decoded);
        const auto receiver = cast_bench::StartLoopbackReceiver(host, sink, threads);
        std::atomic<bool> stop{false};
        std::thread watcher([&] { WatchScreen(xvfb.name(), where, stop, shown); });

        const int fd = cast_bench::ConnectLoopback(receiver->port());
        if (fd < 0) {
            stop = true;
            watcher.join();
            state.SkipWithError("connect failed");
            return;
        }
        const auto sent = cast_bench::SendPaced(fd, frames, fps);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stop = true;
        watcher.join();
        ::close(fd);
        receiver->Stop();
        renderer.Stop();

        std::vector<double> on_screen;
        std::vector<double> to_renderer;
        Latencies(sent, shown.seen(), skip, on_screen);
        Latencies(sent, decoded.seen(), skip, to_renderer);
        if (on_screen.empty()) {
            state.SkipWithError("no picture reached the screen");
            return;
        }
        state.counters["screen_median_ms"] = cast_bench::Percentile(on_screen, 0.5);
        state.counters["screen_p99_ms"] = cast_bench::Percentile(on_screen, 0.99);
        state.counters["screen_max_ms"] = cast_bench::Percentile(on_screen, 1.0);
        state.counters["decoded_median_ms"] = cast_bench::Percentile(to_renderer, 0.5);
        state.counters["decoded_p99_ms"] = cast_bench::Percentile(to_renderer, 0.99);
        state.counters["half_frame_ms"] = 500.0 / fps;
        state.counters["shown"] =
            static_cast<double>(on_screen.size()) / static_cast<double>(count - skip);
    }
}

// The fourth argument: decoding threads, 0 for the product's setting; the
// others show what decoding on fewer threads would give beside it.
BENCHMARK(BM_OnScreenLatency)
    ->Args({1920, 1080, 60, 0})
    ->Args({1920, 1080, 60, 1})
    ->Args({1920, 1080, 60, 2})
    ->Args({1280, 720, 60, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
