#pragma once
// Where decoded pictures go: the window renderer, or a test sink.

extern "C" {
#include <libavutil/frame.h>
}

namespace crest::cast {

class FrameSink {
  public:
    virtual ~FrameSink() = default;

    // A decoded picture, valid only during the call (take a reference to keep it).
    virtual void OnFrame(const AVFrame& picture) = 0;

    // The sender has gone: clear the picture.
    virtual void OnClear() = 0;
};

}  // namespace crest::cast
