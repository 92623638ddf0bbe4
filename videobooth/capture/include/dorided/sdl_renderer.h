#pragma once
// The frame sink that draws the camera's pictures with SDL2 into the video
// window's render window (its native X11 window), stretched over the whole
// window. Made, used and destroyed on the decoding thread.

#include "dorided/frame_sink.h"
#include "platform/media/sdl_video_target.h"

namespace crest::booth {

class CSdlRenderer : public FrameSink {
  public:
    ~CSdlRenderer() override;

    // SDL's video, a window over the render window's native window, a
    // renderer and an IYUV texture of width x height: 0, or -1 when a piece
    // cannot be made (written to the debug output).
    int Init(win::Hwnd window, int width, int height) override;
    int Render(const AVFrame& frame) override;
    int Destroy() override;

  private:
    win::Hwnd window_ = 0;
    bool video_ = false;  // SDL's video subsystem initialised by Init
    media::SdlVideoTarget target_;
};

// Makes a CSdlRenderer for each stream.
FrameSinkFactory SdlRendererFactory();

}  // namespace crest::booth
