#pragma once
// Looks at the NAL unit types of an Annex B H.264 frame.

#include <cstdint>
#include <span>

#include "screencast/encoded_frame.h"

namespace crest::cast {

// kKey when the frame holds an IDR slice, kConfig when it holds parameter
// sets and no slice, else kDelta.
FrameKind ClassifyFrame(std::span<const std::uint8_t> annexb);

}  // namespace crest::cast
