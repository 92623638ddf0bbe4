/*
 * Turns the reads of a stream into whole frames handed to a sink. Feed sorts each read: one that
 * starts a frame goes to Walk, one that follows a held partial frame goes to Continue, and others
 * are reported as stray. Walk delivers frames straight from the read and keeps an unfinished tail
 * in held_; Continue completes that tail, delivers it and gives leftover bytes back to Walk. While
 * holding_ is set, expected_ is 0 until the length field has arrived.
 */
#include "common/frame/reassembler.h"

#include <algorithm>
#include <cstring>

#include "common/frame/frame_parser.h"

namespace crest::frame {
namespace {

constexpr std::size_t kTagEnd = kTagOffset + sizeof(kTag);

// Bytes 1.. of a read shorter than the tag match the start of "HEAD".
bool MatchesTagPrefix(std::span<const std::byte> bytes) {
    const std::size_t n = std::min(bytes.size(), kTagEnd);
    // A single byte shows nothing of the tag and so matches; three bytes are compared with "HE".
    return n <= kTagOffset || std::memcmp(bytes.data() + kTagOffset, kTag, n - kTagOffset) == 0;
}

}  // namespace

void Reassembler::Reset() {
    held_.clear();
    expected_ = 0;
    holding_ = false;
    tag_pending_ = false;
}

bool Reassembler::StartsFrame(std::span<const std::byte> read) const {
    if (read.size() >= kTagEnd) return HasTag(read);
    // A read too short to show the whole tag starts a frame only when nothing
    // is held; the tag is checked once the rest has arrived.
    return !holding_ && MatchesTagPrefix(read);
}

FeedStatus Reassembler::Feed(std::span<const std::byte> read, ReassemblySink& sink) {
    if (read.empty()) return FeedStatus::kOk;
    if (StartsFrame(read)) {
        if (holding_) {
            sink.OnPartialDropped(held_.size());
            Reset();
        }
        const FeedStatus status = Walk(read, 0, true, sink);
        // Walk does not examine the tag, so a start of 1 to 4 bytes is marked here for Continue to
        // check.
        if (holding_ && read.size() < kTagEnd) tag_pending_ = true;
        return status;
    }
    if (!holding_) {
        sink.OnStrayRead(read.size());
        return FeedStatus::kOk;
    }
    return Continue(read, sink);
}

FeedStatus Reassembler::Continue(std::span<const std::byte> read, ReassemblySink& sink) {
    std::size_t pos = 0;
    auto take = [&](std::size_t want) {
        const std::size_t count = std::min(want, read.size() - pos);
        held_.insert(held_.end(), read.begin() + static_cast<std::ptrdiff_t>(pos),
                     read.begin() + static_cast<std::ptrdiff_t>(pos + count));
        pos += count;
    };
    if (expected_ == 0) {
        // Fewer bytes than the length field are held: complete the field first.
        take(format_.LengthEnd() - held_.size());
        if (tag_pending_ && held_.size() >= kTagEnd) {
            if (!HasTag(held_)) {
                // Counts the held bytes and the unread rest: with a 16-bit length, 3 held bytes
                // and a 20-byte read report 14 + 9 = 23.
                const std::size_t dropped = held_.size() + (read.size() - pos);
                Reset();
                sink.OnStrayRead(dropped);
                return FeedStatus::kOk;
            }
            tag_pending_ = false;
        }
        if (held_.size() < format_.LengthEnd()) return FeedStatus::kOk;
        const ParseResult head = ParseFrame(held_, format_);
        if (head.status == ParseStatus::kTooLong) {
            Reset();
            return FeedStatus::kTooLong;
        }
        expected_ = kHeadSize + head.payload_length;
        held_.reserve(expected_);
    }
    // held_ is shorter than expected_ here: a length completed just now leaves at most 16 bytes
    // held against a total of at least 28, and Walk holds only incomplete frames.
    take(expected_ - held_.size());
    if (held_.size() < expected_) return FeedStatus::kOk;

    const bool glued = pos < read.size();
    if (glued) {
        sink.OnGlueStep(GlueStep{false, read.size(), held_.size(), pos, held_});
    }
    // The span points into held_, so Reset must wait until the sink has returned.
    sink.OnFrame(held_);
    Reset();
    if (!glued) return FeedStatus::kOk;
    return Walk(read, pos, false, sink);
}

FeedStatus Reassembler::Walk(std::span<const std::byte> read, std::size_t pos, bool began_with_tag,
                             ReassemblySink& sink) {
    while (pos < read.size()) {
        const auto rest = read.subspan(pos);
        const ParseResult result = ParseFrame(rest, format_);
        if (result.status == ParseStatus::kTooLong) {
            Reset();
            return FeedStatus::kTooLong;
        }
        if (result.status == ParseStatus::kIncomplete) {
            // The tail of the read is the start of the next frame: hold it.
            held_.assign(rest.begin(), rest.end());
            // A known total is at least 28, so 0 can stand for a length not yet known.
            expected_ = rest.size() >= format_.LengthEnd() ? kHeadSize + result.payload_length : 0;
            if (expected_ != 0) held_.reserve(expected_);
            holding_ = true;
            return FeedStatus::kOk;
        }
        const auto frame = rest.first(result.consumed);
        pos += result.consumed;
        // False only for a frame that fills a read which began with it; a frame reached after a
        // completed partial one always gives a step.
        const bool glued = !(pos == result.consumed && pos == read.size()) || !began_with_tag;
        if (glued) sink.OnGlueStep(GlueStep{began_with_tag, read.size(), frame.size(), pos, frame});
        sink.OnFrame(frame);
    }
    return FeedStatus::kOk;
}

}  // namespace crest::frame
