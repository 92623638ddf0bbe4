#pragma once
// Cuts the reads of one connection back into frames. A read whose bytes 1-4
// are "HEAD" starts a frame (dropping a partial one); any other read continues
// the partial frame held, or is stray. Frames glued behind the first one in a
// read are located by their length fields and all delivered.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/frame/net_msg_head.h"

namespace crest::frame {

// One frame delivered from a read that carried more than one frame boundary.
struct GlueStep {
    bool read_began_with_tag = false;  // the read started a frame, or continued one
    std::size_t read_size = 0;
    std::size_t frame_size = 0;
    std::size_t position = 0;  // bytes of the read processed after this frame
    std::span<const std::byte> frame;
};

// Receives what the reassembly finds. OnFrame's span is valid during the call.
class ReassemblySink {
  public:
    virtual ~ReassemblySink() = default;
    virtual void OnFrame(std::span<const std::byte> frame) = 0;
    virtual void OnGlueStep(const GlueStep& step) {}
    // A read that neither starts nor continues a frame; its bytes are dropped.
    virtual void OnStrayRead(std::size_t size) {}
    // A new frame began while `held` bytes of another were held.
    virtual void OnPartialDropped(std::size_t held) {}
};

enum class FeedStatus {
    kOk,
    kTooLong,  // a frame declared more than the format holds; close the connection
};

class Reassembler {
  public:
    explicit Reassembler(FrameFormat format = kTeacherFormat) : format_(format) {}

    // Processes one read (any size). Frames found before a kTooLong are
    // delivered; after it nothing is held.
    FeedStatus Feed(std::span<const std::byte> read, ReassemblySink& sink);

    bool holding() const { return holding_; }
    std::size_t held() const { return held_.size(); }
    // Header + payload of the partial frame, 0 while its length is not known.
    std::size_t expected() const { return expected_; }
    void Reset();

  private:
    bool StartsFrame(std::span<const std::byte> read) const;
    FeedStatus Continue(std::span<const std::byte> read, ReassemblySink& sink);
    FeedStatus Walk(std::span<const std::byte> read, std::size_t pos, bool began_with_tag,
                    ReassemblySink& sink);

    FrameFormat format_;
    std::vector<std::byte> held_;  // the partial frame
    std::size_t expected_ = 0;
    bool holding_ = false;
    bool tag_pending_ = false;  // held from a read shorter than the tag
};

}  // namespace crest::frame
