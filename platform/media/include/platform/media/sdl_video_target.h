#pragma once
// SDL drawing into a window that another toolkit made (its X11 window id):
// SDL's window over it, a renderer, and a streaming texture of planar YUV
// 4:2:0 pictures. The render threads of the screen-cast receiver and of the
// camera pipeline draw through it.
//
// All calls on one thread, with SDL's video subsystem initialised by the
// caller. The pieces are made one by one, so a caller can try a missing
// piece again later (a window whose native id is not there yet).
//
// Where OpenGL draws in software (llvmpipe under Xvfb, or no GPU), SDL's
// software renderer on the window's own X framebuffer draws a packed RGB
// picture with a small share of the work: the caller can ask which it got
// and take the other.

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace crest::media {

class SdlVideoTarget {
  public:
    SdlVideoTarget() = default;
    // Destroys texture, renderer and SDL's window, in this order; the native
    // window itself stays.
    ~SdlVideoTarget();
    SdlVideoTarget(const SdlVideoTarget&) = delete;
    SdlVideoTarget& operator=(const SdlVideoTarget&) = delete;

    // SDL's window over `native_id`, able to take an OpenGL renderer unless
    // `opengl` is false (then no GL is loaded for it); false with SDL's words
    // when it cannot take it (or the id is 0).
    bool AttachWindow(std::uint64_t native_id, std::string* error = nullptr, bool opengl = true);
    // The window's renderer: the first suitable driver, no flags; or, with
    // `software`, SDL's software renderer on the window's own framebuffer.
    bool CreateRenderer(std::string* error = nullptr, bool software = false);
    // True when the renderer draws in software: SDL's software renderer, or
    // OpenGL whose renderer is a software rasterizer.
    bool DrawsInSoftware() const;
    // A streaming texture of width x height in `format` (planar YUV 4:2:0 by
    // default); kept when it has that size and format.
    bool EnsureTexture(int width, int height, std::string* error = nullptr,
                       std::uint32_t format = SDL_PIXELFORMAT_IYUV);
    // Puts a picture of the texture's size (its three planes) into the texture.
    bool Upload(const std::uint8_t* const planes[3], const int pitches[3]);
    // Has `write` fill the texture's pixels in place (a packed format).
    bool Fill(const std::function<bool(std::uint8_t* pixels, int pitch)>& write);
    // Copies the texture (or its part `src`) to `dst` (nullptr: the whole
    // window), the rest of the window black, and presents.
    void Present(const SDL_Rect* dst, const SDL_Rect* src = nullptr);
    // Software drawing straight into the window's framebuffer (shared memory
    // with the X server), past the texture and its copy: `write` fills the
    // pixels at `dst` (packed, SDL_PIXELFORMAT_RGB888), the rest of the
    // window turns black, and the framebuffer is shown. False, with nothing
    // shown, without SDL's software renderer, a framebuffer of that format,
    // or with `dst` not wholly inside the window.
    bool DrawOnFramebuffer(const SDL_Rect& dst,
                           const std::function<bool(std::uint8_t* pixels, int pitch)>& write);
    // Clears to black and presents.
    void Clear();
    // Tells SDL the window's size when it changed under SDL (SDL learns of
    // changes only from events, which a render thread does not pump).
    void FollowWindowSize(int width, int height);
    // Destroys every piece (as the destructor does).
    void Reset();

    bool has_window() const { return window_ != nullptr; }
    bool has_renderer() const { return renderer_ != nullptr; }
    int texture_width() const { return texture_ ? width_ : 0; }
    int texture_height() const { return texture_ ? height_ : 0; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t format_ = 0;
};

}  // namespace crest::media
