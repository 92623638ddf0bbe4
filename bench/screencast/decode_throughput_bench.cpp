// Decoding throughput of the receiver's decoder beside the ffmpeg command
// line tool on the same stream in the same run:
//   ffmpeg -f h264 -i STREAM -f null -
// Counters: our pictures a second, ffmpeg's, and the ratio (ours / ffmpeg's).

#include <benchmark/benchmark.h>

#include <chrono>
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
#include "test_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

class CountingSink : public crest::cast::FrameSink {
  public:
    void OnFrame(const AVFrame&) override { ++pictures; }
    void OnClear() override {}
    long pictures = 0;
};

void BM_DecodeThroughput(benchmark::State& state) {
    av_log_set_level(AV_LOG_ERROR);
    crest::cast::SetCastLogBase("/tmp/screencast-bench");
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int count = 300;
    crest::sender::H264Encoder encoder({width, height, 60, 120, 8000000});
    std::vector<std::vector<std::uint8_t>> frames;
    const std::string stream = "/tmp/screencast-bench-" + std::to_string(height) + ".h264";
    {
        std::ofstream out(stream, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            crest::sender::DrawTestPicture(*encoder.picture(), i, 2);
            frames.push_back(encoder.Encode(i));
            out.write(reinterpret_cast<const char*>(frames.back().data()),
                      static_cast<std::streamsize>(frames.back().size()));
        }
    }
    for (auto _ : state) {
        auto begin = Clock::now();
        crest::cast::H264Decoder decoder;
        CountingSink sink;
        for (const auto& f : frames) decoder.Decode(f, sink);
        double ours = std::chrono::duration<double>(Clock::now() - begin).count();

        const std::string command = "ffmpeg -hide_banner -loglevel error -f h264 -i " + stream +
                                    " -f null - >/dev/null 2>&1";
        begin = Clock::now();
        int rc = std::system(command.c_str());
        double theirs = std::chrono::duration<double>(Clock::now() - begin).count();
        if (rc != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.counters["ours_fps"] = sink.pictures / ours;
        state.counters["ffmpeg_fps"] = count / theirs;
        state.counters["ratio"] = (sink.pictures / ours) / (count / theirs);
    }
    std::remove(stream.c_str());
}

BENCHMARK(BM_DecodeThroughput)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
