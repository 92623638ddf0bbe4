#pragma once
// Owning pointers for FFmpeg objects (those of the platform's media layer).

#include "platform/media/av_ptr.h"

namespace crest::cast {

using media::AvCodecContextPtr;
using media::AvFramePtr;
using media::AvPacketPtr;

}  // namespace crest::cast
