// Feeds random reads to the classroom reassembly in both formats. The first
// byte of each chunk picks the size of the next read, so the fuzzer explores
// splits and glues as well as header contents.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/frame/frame_parser.h"
#include "common/frame/reassembler.h"

namespace {

using crest::frame::FrameFormat;

struct CheckingSink : crest::frame::ReassemblySink {
    explicit CheckingSink(const FrameFormat& f) : format(f) {}
    const FrameFormat& format;
    void OnFrame(std::span<const std::byte> frame) override {
        if (frame.size() < crest::frame::kHeadSize ||
            frame.size() > crest::frame::kHeadSize + format.max_payload) {
            std::abort();
        }
        volatile std::size_t n = crest::frame::PayloadText(frame).size();
        (void)n;
    }
};

void Run(const std::uint8_t* data, std::size_t size, const FrameFormat& format) {
    crest::frame::Reassembler reassembler(format);
    CheckingSink sink(format);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t want = 1 + (data[pos] % 64) * (data[pos] > 200 ? 97 : 1);
        ++pos;
        const std::size_t count = want < size - pos ? want : size - pos;
        const auto read = std::as_bytes(std::span(data + pos, count));
        if (reassembler.Feed(read, sink) == crest::frame::FeedStatus::kTooLong) {
            if (reassembler.holding()) std::abort();
        }
        if (reassembler.held() > crest::frame::kHeadSize + format.max_payload) std::abort();
        pos += count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(data, size, crest::frame::kTeacherFormat);
    Run(data, size, crest::frame::MakeServerFormat(4096));
    return 0;
}
