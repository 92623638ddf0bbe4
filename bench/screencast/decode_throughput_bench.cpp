// Decoding throughput of the receiver's decoder beside the ffmpeg command
// line tool on the same stream in the same run:
//   ffmpeg -f h264 -i STREAM -f null -             (its default threads)
//   ffmpeg -threads 1 -f h264 -i STREAM -f null -
// The decoder, on the receiver's threads, is driven as the receiver drives it
// when frames wait: every frame sent as it comes, one settle at the end.
// Counters: our pictures a second, ffmpeg's, and the ratios (ours / ffmpeg's).
//
// BM_DecodeOneFrame drives it as a live stream does (one frame, then a
// settle, then the next) and times each frame from its sending to its
// picture: median and p99 in milliseconds, beside one thread's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "h264_encoder.h"
#include "screencast/cast_log.h"
#include "screencast/h264_decoder.h"
#include "screencast/receiver_settings.h"
#include "test_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The threads the receiver decodes on.
const int kReceiverThreads = crest::cast::ReceiverSettings{}.decoder_threads;

class CountingSink : public crest::cast::FrameSink {
  public:
    void OnFrame(const AVFrame&) override { ++pictures; }
    void OnClear() override {}
    long pictures = 0;
};

std::vector<std::vector<std::uint8_t>> EncodeFrames(int width, int height, int count) {
    crest::sender::H264Encoder encoder({width, height, 60, 120, 8000000});
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        crest::sender::DrawTestPicture(*encoder.picture(), i, 2);
        frames.push_back(encoder.Encode(i));
    }
    return frames;
}

double Seconds(Clock::time_point begin) {
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// The command's run time in seconds, or a negative number when it failed.
double TimeCommand(const std::string& command) {
    const auto begin = Clock::now();
    const int rc = std::system(command.c_str());
    return rc == 0 ? Seconds(begin) : -1.0;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

void BM_DecodeThroughput(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int count = 300;
    const auto frames = EncodeFrames(width, height, count);
    const std::string stream = "/tmp/screencast-bench-" + std::to_string(height) + ".h264";
    {
        std::ofstream out(stream, std::ios::binary);
        for (const auto& f : frames)
            out.write(reinterpret_cast<const char*>(f.data()),
                      static_cast<std::streamsize>(f.size()));
    }
    const std::string tail = " -f h264 -i " + stream + " -f null - >/dev/null 2>&1";
    for (auto _ : state) {
        auto begin = Clock::now();
        crest::cast::H264Decoder decoder(kReceiverThreads);
        CountingSink sink;
        for (const auto& f : frames) decoder.Decode(f, sink);
        decoder.Settle(sink);
        const double ours = Seconds(begin);

        const double theirs = TimeCommand("ffmpeg -hide_banner -loglevel error" + tail);
        const double single = TimeCommand("ffmpeg -hide_banner -loglevel error -threads 1" + tail);
        if (theirs < 0 || single < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["ours_fps"] = static_cast<double>(sink.pictures) / ours;
        state.counters["ffmpeg_fps"] = count / theirs;
        state.counters["ratio"] = (static_cast<double>(sink.pictures) / ours) / (count / theirs);
        state.counters["ratio_1thread"] =
            (static_cast<double>(sink.pictures) / ours) / (count / single);
        state.counters["threads"] = decoder.threads();
    }
    std::remove(stream.c_str());
}

// Milliseconds from each frame's sending to its picture, frame after frame.
std::vector<double> FrameTimes(const std::vector<std::vector<std::uint8_t>>& frames, int threads) {
    crest::cast::H264Decoder decoder(threads);
    CountingSink sink;
    std::vector<double> times;
    for (const auto& f : frames) {
        const long before = sink.pictures;
        const auto begin = Clock::now();
        decoder.Decode(f, sink);
        decoder.Settle(sink);
        if (sink.pictures > before) times.push_back(Seconds(begin) * 1000.0);
    }
    return times;
}

void BM_DecodeOneFrame(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    const auto frames =
        EncodeFrames(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 300);
    for (auto _ : state) {
        const auto ours = FrameTimes(frames, kReceiverThreads);
        const auto single = FrameTimes(frames, 1);
        if (ours.size() != frames.size() || single.size() != frames.size()) {
            state.SkipWithError("a picture was held back");
            return;
        }
        state.counters["median_ms"] = Percentile(ours, 0.5);
        state.counters["p99_ms"] = Percentile(ours, 0.99);
        state.counters["1thread_median_ms"] = Percentile(single, 0.5);
        state.counters["1thread_p99_ms"] = Percentile(single, 0.99);
    }
}

BENCHMARK(BM_DecodeThroughput)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecodeOneFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
