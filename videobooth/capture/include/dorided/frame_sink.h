#pragma once
// Where the camera pipeline's pictures go: the SDL renderer that draws into
// the video window, or a sink of a test or benchmark where there is no X11
// window to draw into.

#include <functional>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

#include "platform/win/types.h"

namespace crest::booth {

class FrameSink {
  public:
    virtual ~FrameSink() = default;

    // Gets ready for pictures of width x height for `window`: 0, or -1 when
    // it cannot show them (the pipeline goes on; nothing is shown).
    virtual int Init(win::Hwnd window, int width, int height) = 0;
    // One planar YUV 4:2:0 picture of the size given to Init, valid only
    // during the call.
    virtual int Render(const AVFrame& picture) = 0;
    // Releases what Init made; called once, before the sink is destroyed.
    virtual int Destroy() = 0;
};

// Makes the sink of each new stream and of each change of the picture's turn.
using FrameSinkFactory = std::function<std::unique_ptr<FrameSink>()>;

}  // namespace crest::booth
