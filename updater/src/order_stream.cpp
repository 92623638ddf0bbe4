#include "patchpull/order_stream.h"

#include <algorithm>
#include <string>

#include "common/frame/frame_parser.h"
#include "common/frame/net_msg_head.h"

namespace patchpull {
namespace {

namespace frame = crest::frame;

// True when a frame may begin at `pos`: the bytes of "HEAD" at pos + 1 that
// are already there match.
bool MayBeginFrame(const std::vector<std::byte>& bytes, std::size_t pos) {
    for (std::size_t k = 0; k < 4 && pos + 1 + k < bytes.size(); ++k) {
        if (bytes[pos + 1 + k] != static_cast<std::byte>(frame::kTag[k])) return false;
    }
    return true;
}

}  // namespace

void OrderStream::Resync() {
    std::size_t pos = 0;
    while (pos < held_.size() && !MayBeginFrame(held_, pos)) ++pos;
    if (pos == 0) return;
    skipped_bytes_ += pos;
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(pos));
}

void OrderStream::Feed(std::span<const std::byte> bytes, const TextHandler& on_text) {
    if (skip_ > 0) {
        const std::size_t n = std::min(skip_, bytes.size());
        skip_ -= n;
        bytes = bytes.subspan(n);
    }
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    const frame::FrameFormat format = frame::MakeServerFormat(static_cast<std::uint32_t>(
        max_frame_bytes_ > frame::kHeadSize ? max_frame_bytes_ - frame::kHeadSize : 0));
    while (!held_.empty()) {
        Resync();
        if (held_.size() < frame::kHeadSize) break;
        const frame::ParseResult result = frame::ParseFrame(held_, format);
        if (result.status == frame::ParseStatus::kTooLong) {
            const std::size_t total =
                frame::kHeadSize + static_cast<std::size_t>(result.payload_length);
            const std::size_t n = std::min(total, held_.size());
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
            skip_ = total - n;
            ++dropped_frames_;
            if (skip_ > 0) {
                // What is held is gone; the rest of the frame is dropped as it comes.
                held_.clear();
                break;
            }
            continue;
        }
        if (result.status != frame::ParseStatus::kFrame) break;
        const std::span<const std::byte> whole(held_.data(), result.consumed);
        const std::string_view text = frame::PayloadText(whole);
        // The handler may run long (a download); the frame is copied out first.
        const std::string copy(text);
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(result.consumed));
        if (on_text) on_text(copy);
    }
}

}  // namespace patchpull
