// The booth's camera pipeline on the fake camera testsrc2 at 1920 x 1080.
//
// Throughput (pacing off, into a counting sink): pictures a second through
// read, decode, brightness, turn and conversion, beside
// `ffmpeg -f lavfi -i testsrc2=size=1920x1080:rate=60 -frames:v N -f null -`
// timed in the same run (both in steady state: the first pictures and
// ffmpeg's start-up are left out).
//
// Latency (a paced camera, the 20 ms pacing on): from the packet returned by
// av_read_frame to the end of the present, into the counting sink and into
// SDL under Xvfb; median and 99th percentile in milliseconds, and the
// medians of the first and the last tenth of the run to show it does not grow.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "dorided/ffmpeg_helper.h"
#include "dorided/video_wnd.h"
#include "harness/run_command.h"
#include "harness/xcb_session.h"
#include "platform/media/fake_cameras.h"
#include "platform/ui/window_owner.h"
#include "platform/win/message_loop.h"
#include "platform/win/native_window.h"

namespace {

using crest::booth::CaptureSettings;
using crest::booth::CFFmpegHelper;
using crest::booth::FrameSink;
using Clock = std::chrono::steady_clock;

// Stands in where OpenVideoDevice wants a window handle. The runs that pass it draw into
// CountingSink, whose Init ignores the handle, so it need not name a real window.
constexpr crest::win::Hwnd kNoWindow = 0x5107;

// Counts pictures instead of drawing them, so presenting costs next to nothing in the measured
// time. The counter belongs to the benchmark because the sink itself is made inside the factory.
// It must outlive the sink, so both benchmarks declare it before the camera.
class CountingSink : public FrameSink {
  public:
    explicit CountingSink(std::atomic<int>& count) : count_(count) {}
    int Init(crest::win::Hwnd, int, int) override { return 0; }
    int Render(const AVFrame&) override {
        ++count_;
        return 0;
    }
    int Destroy() override { return 0; }

  private:
    std::atomic<int>& count_;
};

// Sets up the one camera, "Bench", that the benchmarks open by name. `realtime` is false for
// throughput, where the source must not hold the pipeline back, and true for the latency runs.
void InstallCamera(int rate, bool realtime) {
    crest::media::FakeCamera camera("Bench", {{"1920*1080"}}, rate);
    camera.realtime = realtime;
    crest::media::InstallFakeCameras({camera});
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Polls every 200 microseconds and gives up after 120 seconds. The count may already be past
// `target` on return, so a caller that needs the exact number reads it again.
bool WaitCount(const std::atomic<int>& count, int target) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (count < target) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// ffmpeg's own pictures a second for the same source, start-up left out.
double FfmpegFps(int frames) {
    // The first successful figure is kept for the whole process, whatever `frames` a later call
    // passes. A failed measurement leaves 0, so the next call tries again.
    static double fps = 0;
    if (fps > 0) return fps;
    auto run = [](int n) {
        const auto start = Clock::now();
        const auto r = crest::harness::RunCommand(
            {"ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
             "testsrc2=size=1920x1080:rate=60", "-frames:v", std::to_string(n), "-f", "null", "-"},
            std::chrono::minutes(5));
        return r.exit_code == 0 ? Seconds(Clock::now() - start) : -1.0;
    };
    // Both runs pay the same start-up, so their difference is the time of `frames` pictures alone.
    // If 30 pictures take 0.5 s and 630 take 3.5 s, the result is 600 / 3.0 = 200 a second. A
    // failed run counts as -1 and fails the check below.
    const double shortRun = run(30), longRun = run(30 + frames);
    if (shortRun > 0 && longRun > shortRun) fps = frames / (longRun - shortRun);
    return fps;
}

void BM_Throughput(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    const int brightness = static_cast<int>(state.range(0));
    const bool turned = state.range(1) != 0;
    constexpr int kWarmUp = 30, kFrames = 600;
    InstallCamera(60, false);
    for (auto _ : state) {
        std::atomic<int> count{0};
        CaptureSettings settings;
        // An empty interval turns the pacing off; with it on, the figure would show the pacing's
        // rate and not the pipeline's.
        settings.pacing_interval = {};
        CFFmpegHelper camera(settings);
        camera.SetFrameSinkFactory([&] { return std::make_unique<CountingSink>(count); });
        if (!camera.OpenVideoDevice("Bench", "1920*1080", kNoWindow, 0)) {
            state.SkipWithError(camera.GetErrorText().c_str());
            return;
        }
        camera.SetBrightness(brightness);
        if (turned) camera.Rotate(false);
        camera.StartDecoding();
        if (!WaitCount(count, kWarmUp)) return state.SkipWithError("no pictures");
        const auto start = Clock::now();
        // Pictures keep coming while this thread polls, so the start and the end are counted as
        // found and not assumed to be 30 and 630. With 31 here and 633 at the end, 602 pictures
        // are divided by the time.
        const int first = count;
        if (!WaitCount(count, first + kFrames)) return state.SkipWithError("too slow");
        const double seconds = Seconds(Clock::now() - start);
        const int shown = count - first;
        camera.Stop();
        state.SetIterationTime(seconds);
        state.counters["fps"] = shown / seconds;
        // Measured after Stop, so that ffmpeg does not compete with the camera's decoding for the
        // processor.
        const double ffmpeg = FfmpegFps(kFrames);
        state.counters["ffmpeg_fps"] = ffmpeg;
        // Above 1 the pipeline is faster than ffmpeg; left out when ffmpeg gave no figure.
        if (ffmpeg > 0) state.counters["ratio"] = shown / seconds / ffmpeg;
    }
    crest::media::RemoveFakeCameras();
}

BENCHMARK(BM_Throughput)
    ->ArgNames({"brightness", "turned"})
    ->Args({50, 0})
    ->Args({70, 0})
    ->Args({50, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

// Filled from the on_shown callback and read by Report, with the mutex between them. The samples
// stay in order of arrival, which the first and last tenth rely on.
struct Latencies {
    std::mutex mutex;
    std::vector<double> ms;  // guarded by mutex
    void Add(Clock::time_point read, Clock::time_point shown) {
        std::lock_guard lock(mutex);
        ms.push_back(std::chrono::duration<double, std::milli>(shown - read).count());
    }
};

void Report(benchmark::State& state, Latencies& l, int fps, double seconds) {
    std::lock_guard lock(l.mutex);
    if (l.ms.empty()) return state.SkipWithError("no picture shown");
    // At least one sample, so that short runs still have both ends: 600 samples give 60, and fewer
    // than 10 give 1.
    const std::size_t tenth = std::max<std::size_t>(1, l.ms.size() / 10);
    state.counters["median_ms"] = Percentile(l.ms, 0.5);
    state.counters["p99_ms"] = Percentile(l.ms, 0.99);
    state.counters["first_tenth_median_ms"] =
        Percentile({l.ms.begin(), l.ms.begin() + static_cast<std::ptrdiff_t>(tenth)}, 0.5);
    state.counters["last_tenth_median_ms"] =
        Percentile({l.ms.end() - static_cast<std::ptrdiff_t>(tenth), l.ms.end()}, 0.5);
    state.counters["interval_ms"] = 1000.0 / fps;
    state.counters["shown_per_s"] = static_cast<double>(l.ms.size()) / seconds;
    state.SetIterationTime(seconds);
}

// How long a latency run lasts: its argument, shortened by
// CAMERA_BENCH_MAX_SECONDS for a quick look.
double RunSeconds(benchmark::State& state) {
    double seconds = static_cast<double>(state.range(1));
    // The cap can only shorten a run: with 5, a run of 60 seconds lasts 5; with 30, a run of 10
    // stays at 10.
    if (const char* cap = std::getenv("CAMERA_BENCH_MAX_SECONDS"))
        seconds = std::min(seconds, std::atof(cap));
    return seconds;
}

void BM_LatencySink(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    const int fps = static_cast<int>(state.range(0));
    const double seconds = RunSeconds(state);
    InstallCamera(fps, true);
    for (auto _ : state) {
        Latencies latencies;
        std::atomic<int> count{0};
        CaptureSettings settings;
        // The callback refers to `latencies`, which is declared before the camera and so is
        // destroyed after it.
        settings.on_shown = [&](Clock::time_point r, Clock::time_point s) { latencies.Add(r, s); };
        CFFmpegHelper camera(settings);
        camera.SetFrameSinkFactory([&] { return std::make_unique<CountingSink>(count); });
        if (!camera.OpenVideoDevice("Bench", "1920*1080", kNoWindow, 0))
            return state.SkipWithError(camera.GetErrorText().c_str());
        camera.StartDecoding();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        camera.Stop();
        Report(state, latencies, fps, seconds);
    }
    crest::media::RemoveFakeCameras();
}

void BM_LatencySdl(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);  // the skins
    // Made once and never deleted, so all runs of this benchmark share one display session and one
    // QApplication, of which Qt allows only one at a time.
    static auto* session = new crest::harness::XcbSession(
        [] {
            static int argc = 1;
            static char name[] = "camera_pipeline_bench";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        },
        "1920x1080x24");
    if (!session->ok()) return state.SkipWithError(session->error().c_str());
    const int fps = static_cast<int>(state.range(0));
    const double seconds = RunSeconds(state);
    InstallCamera(fps, true);
    for (auto _ : state) {
        Latencies latencies;
        CaptureSettings settings;
        settings.on_shown = [&](Clock::time_point r, Clock::time_point s) { latencies.Add(r, s); };
        crest::ui::Owned<crest::booth::VideoWnd> video(settings);
        if (video.Create(0, "VedioWnd", {crest::win::Rect{0, 0, 1920, 1080}, true}) == 0)
            return state.SkipWithError("no video window");
        if (!video.OpenDevice(0, "Bench", "1920*1080"))
            return state.SkipWithError("camera did not open");
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        // This thread owns the window, so it must keep serving both Qt's events and the layer's
        // messages; a plain sleep, as in the sink run, would leave them waiting. The 2 ms pause
        // keeps the loop from taking a whole core.
        while (Clock::now() < end) {
            QCoreApplication::processEvents();
            crest::win::ProcessPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        video.StopDevice();
        Report(state, latencies, fps, seconds);
    }
    crest::media::RemoveFakeCameras();
}

// 30 and 60 frames a second for ten seconds, and 60 for a minute.
void LatencyRuns(benchmark::internal::Benchmark* b) {
    // One iteration each, since an iteration already lasts the full number of seconds; the time
    // reported is the one Report sets.
    b->ArgNames({"fps", "seconds"})
        ->Args({30, 10})
        ->Args({60, 10})
        ->Args({60, 60})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
// Both take the same arguments, so their rows compare directly: the sink's latency leaves out the
// drawing that the SDL one includes.
BENCHMARK(BM_LatencySink)->Apply(LatencyRuns);
BENCHMARK(BM_LatencySdl)->Apply(LatencyRuns);

}  // namespace
