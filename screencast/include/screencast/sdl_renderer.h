#pragma once
// Draws decoded pictures into the host's window with SDL2, on a render thread
// of its own that alone touches SDL's window, renderer and texture. Pictures
// arrive through a latest-frame buffer, so a slow window shows the newest one.
//
// SDL's video subsystem, its window over the host's, the renderer and its GL
// are taken up at a sender's first picture and let go when the sender goes
// (OnClear), with the heap they used; SDL itself ends when the last renderer
// of the process lets go. SDL never installs signal handlers: the host's
// SIGTERM and SIGINT stay the host's.
//
// OpenGL draws only where the display renders it on a GPU. Elsewhere (Xvfb,
// a remote display, or a GL that turns out to be a software rasterizer) SDL's
// software renderer draws pictures converted to packed RGB here: a software
// GL takes about ten times the processor time for the same picture.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screencast/frame_sink.h"
#include "screencast/host_window.h"
#include "screencast/latest_frame_buffer.h"
#include "screencast/named_thread.h"
#include "screencast/picture_geometry.h"

struct SwsContext;

namespace crest::cast {

struct RendererStats {
    std::uint64_t drawn = 0;
    std::uint64_t straight = 0;  // of them, converted straight into the window's framebuffer
    std::uint64_t skipped = 0;   // replaced by a newer picture before drawing
    std::uint64_t turns = 0;     // changes of picture width (portrait/landscape)
    std::uint64_t clears = 0;
    std::uint64_t releases = 0;  // times SDL and the drawing target were let go
    bool holds_sdl = false;      // SDL's video subsystem is taken up now
    bool software = false;       // SDL's software renderer draws (no GPU)
};

class SdlRenderer : public FrameSink {
  public:
    // window_width/height: the host window's client size, read once by the caller.
    SdlRenderer(HostWindow& host, int window_width, int window_height);
    ~SdlRenderer() override;

    // Starts the render thread, which tries SDL's video subsystem once and
    // lets it go again; false (with SDL's error text in `error`) when SDL
    // cannot start. The thread runs either way and tries again at the next
    // sender's first picture.
    bool Start(std::string* error);
    void Stop();

    void OnFrame(const AVFrame& picture) override;
    void OnClear() override;

    RendererStats stats() const;
    // Where the last picture was drawn.
    PictureRect last_rect() const;

  private:
    struct Target;
    void RenderLoop();
    bool EnsureTarget();
    void Release();
    void Draw(const AVFrame& picture);
    void ClearWindow();
    bool Upload(const AVFrame& picture);
    bool UploadRgb(const AVFrame& picture);
    // The converter of the picture to packed RGB, with its colour matrix.
    SwsContext* RgbScaler(const AVFrame& picture);
    // The picture converted straight into the window's framebuffer at `dst`
    // (SDL's software renderer only); false when it cannot be.
    bool DrawOnFramebuffer(const AVFrame& picture, const PictureRect& dst);

    HostWindow& host_;
    const int window_width_;
    const int window_height_;
    LatestFrameBuffer pictures_;
    std::atomic<bool> stop_{false};
    NamedThread thread_;

    // Render thread only.
    std::unique_ptr<Target> target_;
    bool sdl_started_ = false;
    bool sdl_failure_logged_ = false;  // for the current sender
    int last_width_ = 0;

    std::atomic<std::uint64_t> drawn_{0};
    std::atomic<std::uint64_t> straight_{0};
    std::atomic<std::uint64_t> turns_{0};
    std::atomic<std::uint64_t> clears_{0};
    std::atomic<std::uint64_t> releases_{0};
    std::atomic<bool> holds_sdl_{false};
    std::atomic<bool> software_{false};
    std::atomic<std::uint64_t> rect_{0};  // packed x, y, width, height (16 bits each)
};

}  // namespace crest::cast
