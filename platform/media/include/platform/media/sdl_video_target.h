#pragma once
// SDL drawing into a window that another toolkit made (its X11 window id):
// SDL's window over it, a renderer, and a streaming texture of planar YUV
// 4:2:0 pictures. The render threads of the screen-cast receiver and of the
// camera pipeline draw through it.
//
// All calls on one thread, with SDL's video subsystem initialised by the
// caller. The pieces are made one by one, so a caller can try a missing
// piece again later (a window whose native id is not there yet).

#include <SDL2/SDL.h>

#include <cstdint>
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

    // SDL's window over `native_id`; false with SDL's words when it cannot
    // take it (or the id is 0).
    bool AttachWindow(std::uint64_t native_id, std::string* error = nullptr);
    // The window's renderer, first suitable driver, no flags.
    bool CreateRenderer(std::string* error = nullptr);
    // A streaming IYUV texture of width x height; kept when it has that size.
    bool EnsureTexture(int width, int height, std::string* error = nullptr);
    // Puts a picture of the texture's size (its three planes) into the texture.
    bool Upload(const std::uint8_t* const planes[3], const int pitches[3]);
    // Clears to black, copies the texture to `dst` (nullptr: the whole
    // window) and presents.
    void Present(const SDL_Rect* dst);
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
};

}  // namespace crest::media
