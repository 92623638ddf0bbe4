// The cast path from the sender's bytes to the decoder, as the receiver's
// threads pass them on: packets assembled from reads of any size (the first
// byte picks it), frames joined and queued, then decoded as one sender's
// stream. Every picture that comes out is as large as it says: its planes
// are read whole, as the renderer reads them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include "screencast/cast_log.h"
#include "screencast/frame_joiner.h"
#include "screencast/frame_queue.h"
#include "screencast/h264_decoder.h"
#include "screencast/packet_assembler.h"
#include "support/scratch_folder.h"

namespace {

using namespace crest::cast;
using namespace std::chrono_literals;

void Check(bool ok) {
    if (!ok) std::abort();
}

class ReadingSink final : public FrameSink {
  public:
    void OnFrame(const AVFrame& picture) override {
        Check(picture.width > 0 && picture.height > 0);
        const AVPixFmtDescriptor* format =
            av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
        Check(format != nullptr);
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS && picture.data[plane]; ++plane) {
            const bool chroma = plane == 1 || plane == 2;
            const int rows =
                chroma ? AV_CEIL_RSHIFT(picture.height, format->log2_chroma_h) : picture.height;
            const int width =
                chroma ? AV_CEIL_RSHIFT(picture.width, format->log2_chroma_w) : picture.width;
            Check(picture.linesize[plane] >= width);
            for (int y = 0; y < rows; ++y) {
                const std::uint8_t* row = picture.data[plane] + y * picture.linesize[plane];
                for (int x = 0; x < width; ++x) sum += row[x];
            }
        }
        ++pictures;
    }
    void OnClear() override {}
    unsigned sum = 0;
    int pictures = 0;
};

struct Receiver {
    Receiver() {
        av_log_set_level(AV_LOG_QUIET);
        // The log's folder is a file: lines are dropped, not written a
        // thousand times a second.
        SetCastLogBase(logs.File("no-folder"));
        if (std::FILE* file = std::fopen(logs.File("no-folder").c_str(), "w")) std::fclose(file);
    }
    crest::fuzz::ScratchFolder logs{"cast-decode-fuzzer"};
    H264Decoder decoder{1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Receiver receiver;
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 256;
    FrameQueue frames(8, 1 << 22);
    FrameJoiner joiner(frames, 1 << 20);
    PacketAssembler assembler(joiner);
    joiner.Reset(1);
    receiver.decoder.Flush();  // a new sender
    ReadingSink sink;
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    auto decode_queued = [&] {
        while (auto frame = frames.Pop(0ms)) {
            Check(frame->connection == 1 && !frame->bytes.empty());
            receiver.decoder.Decode(frame->bytes, sink);
        }
    };
    while (!rest.empty()) {
        const std::size_t n = rest.size() < piece ? rest.size() : piece;
        assembler.Feed(rest.first(n));
        rest = rest.subspan(n);
        if (data[0] & 0x80) decode_queued();  // the decoder keeps up
    }
    decode_queued();
    return 0;
}
