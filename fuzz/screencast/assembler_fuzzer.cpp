// Feeds outside bytes to the screen-cast packet assembler and frame joiner.
// The first byte picks the read size, so headers and payloads are split over
// reads in every way.

#include <cstddef>
#include <cstdint>
#include <span>

#include "screencast/cast_log.h"
#include "screencast/frame_joiner.h"
#include "screencast/packet_assembler.h"
#include "support/scratch_folder.h"

namespace {

class CountingSink : public crest::cast::EncodedFrameSink {
  public:
    void OnEncodedFrame(crest::cast::EncodedFrame frame) override { bytes += frame.bytes.size(); }
    std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const crest::fuzz::ScratchFolder logs("screencast-fuzz");
    static const bool log_set = (crest::cast::SetCastLogBase(logs.path()), true);
    (void)log_set;
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    CountingSink frames;
    crest::cast::FrameJoiner joiner(frames, 1 << 16);
    crest::cast::PacketAssembler assembler(joiner);
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    while (!rest.empty()) {
        std::size_t n = rest.size() < piece ? rest.size() : piece;
        assembler.Feed(rest.first(n));
        rest = rest.subspan(n);
    }
    return 0;
}
