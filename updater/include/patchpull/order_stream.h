#pragma once
// Cuts the byte stream of the update connection into frames and hands on
// each frame's text. The stream is read as a stream: a header split across
// receives, several frames in one receive and a frame spread over many are
// all joined by their length fields, whatever the receive sizes.
//
//   0      1          5             12                16           28
//   +------+----------+-------------+-----------------+------------+----------------+
//   | 0x04 |  "HEAD"  |   0 ... 0   | length (LE u32) |  0 ... 0   | text, NUL, ... |
//   +------+----------+-------------+-----------------+------------+----------------+
//
// Only bytes 1-4 and the length are looked at. Bytes that do not begin a
// frame (the zero padding some servers send behind a frame) are skipped up to
// the next "HEAD". A frame larger than the collection limit is skipped whole,
// so the stream stays in step, and nothing is held beyond the limit.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace patchpull {

class OrderStream {
  public:
    // Header and payload together, as the agent's 10240-byte collection buffer.
    static constexpr std::size_t kMaxFrameBytes = 10240;

    using TextHandler = std::function<void(std::string_view text)>;

    explicit OrderStream(std::size_t max_frame_bytes = kMaxFrameBytes)
        : max_frame_bytes_(max_frame_bytes) {}

    // Takes one receive's bytes and calls `on_text` for every frame they
    // complete, in order. The text ends at the payload's first NUL.
    void Feed(std::span<const std::byte> bytes, const TextHandler& on_text);

    std::size_t held() const { return held_.size(); }
    std::size_t dropped_frames() const { return dropped_frames_; }
    std::size_t skipped_bytes() const { return skipped_bytes_; }

  private:
    void Resync();

    std::size_t max_frame_bytes_;
    std::vector<std::byte> held_;
    std::size_t skip_ = 0;  // bytes still to drop of an oversized frame
    std::size_t dropped_frames_ = 0;
    std::size_t skipped_bytes_ = 0;
};

}  // namespace patchpull
