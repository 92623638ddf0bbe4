// Reassembly throughput beside a plain copy of the same bytes in the same
// 64 KB reads: the ratio is what the frame walk costs over touching the bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/frame/frame_writer.h"
#include "common/frame/reassembler.h"

namespace {

constexpr std::size_t kStreamBytes = 8u << 20;
constexpr std::size_t kReadSize = 65536;

// Repeats one encoded frame until the stream holds at least 8 MiB, so it ends on a whole frame and
// may run past the target by less than one; hence the extra frame in the reserve.
std::string Stream(std::size_t text_size) {
    const std::string frame = *crest::frame::EncodeTextFrame(std::string(text_size, 'x'));
    std::string stream;
    stream.reserve(kStreamBytes + frame.size());
    while (stream.size() < kStreamBytes) stream += frame;
    return stream;
}

// Does next to nothing per frame, so the time measured is mostly the reassembler's own.
struct CountingSink : crest::frame::ReassemblySink {
    std::size_t frames = 0;
    std::size_t bytes = 0;
    void OnFrame(std::span<const std::byte> frame) override {
        ++frames;
        bytes += frame.size();
    }
};

void BM_Reassembly(benchmark::State& state) {
    const std::string stream = Stream(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // New for each pass, so no state carries over from the one before.
        crest::frame::Reassembler reassembler;
        CountingSink sink;
        // The cuts ignore frame borders, so a frame can be split over two feeds, as with socket
        // reads.
        for (std::size_t at = 0; at < stream.size(); at += kReadSize) {
            const std::size_t n = std::min(kReadSize, stream.size() - at);
            reassembler.Feed(std::as_bytes(std::span(stream.data() + at, n)), sink);
        }
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_Memcpy(benchmark::State& state) {
    const std::string stream = Stream(static_cast<std::size_t>(state.range(0)));
    std::vector<char> buffer(kReadSize);
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += kReadSize) {
            const std::size_t n = std::min(kReadSize, stream.size() - at);
            std::memcpy(buffer.data(), stream.data() + at, n);
            // Makes the compiler treat the copied bytes as used; otherwise it could drop the
            // copies.
            benchmark::ClobberMemory();
        }
    }
    // Counts the stream's real length, not kStreamBytes, as it may be slightly longer.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

BENCHMARK(BM_Reassembly)->Arg(20)->Arg(100)->Arg(1000)->Arg(30000);
// Keep these sizes equal to those of BM_Reassembly, so that each result has a copy of the same
// stream to compare with.
BENCHMARK(BM_Memcpy)->Arg(20)->Arg(100)->Arg(1000)->Arg(30000);

}  // namespace
