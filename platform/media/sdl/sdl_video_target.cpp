/*
 * Shows video pictures in a foreign window by way of three SDL objects that build on each other:
 * AttachWindow gives the window, CreateRenderer needs it, and EnsureTexture needs the renderer.
 * Calls that find their piece in place return at once, so a render loop can repeat the whole chain
 * for each picture. A picture then takes one of two paths: Upload or Fill puts it into the texture
 * and Present scales it to the window, or DrawOnFramebuffer writes it straight into the window's
 * surface. Reset takes the chain down again, after which other choices of window or renderer can
 * be made.
 */
#include "platform/media/sdl_video_target.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace crest::media {
namespace {

// OpenGL's name for a renderer that rasterizes on the CPU.
bool SoftwareRasterizer(const char* renderer) {
    // glGetString gives null when no context is current; that counts as not known to be software.
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

// The parts of a width x height window around `dst`: a picture that fills
// the window leaves none.
std::array<SDL_Rect, 4> AroundPicture(const SDL_Rect& dst, int width, int height) {
    // Clamping keeps the four strips inside the window even when the picture reaches past its
    // edges. For a 1280x720 window and dst {160, 0, 960, 720}: left 160, top 0, right 1120, bottom
    // 720, so the strips above and below have height 0 and those beside the picture are 160x720
    // each.
    const int left = std::clamp(dst.x, 0, width);
    const int top = std::clamp(dst.y, 0, height);
    const int right = std::clamp(dst.x + dst.w, left, width);
    const int bottom = std::clamp(dst.y + dst.h, top, height);
    // The strips above and below span the full width and the side strips only the picture's rows,
    // so no pixel is painted twice. Strips may come out empty; callers skip those.
    return {SDL_Rect{0, 0, width, top}, SDL_Rect{0, bottom, width, height - bottom},
            SDL_Rect{0, top, left, bottom - top},
            SDL_Rect{right, top, width - right, bottom - top}};
}

}  // namespace

SdlVideoTarget::~SdlVideoTarget() { Reset(); }

void SdlVideoTarget::Reset() {
    // Children go before their parents: SDL_DestroyRenderer frees the renderer's textures too, so
    // destroying the texture after it would touch freed memory.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);  // a foreign window itself stays
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    width_ = height_ = 0;
    format_ = 0;
}

bool SdlVideoTarget::AttachWindow(std::uint64_t native_id, std::string* error, bool opengl) {
    // An attached window is kept whatever id or `opengl` value comes now; a change of either takes
    // a Reset first.
    if (window_) return true;
    if (native_id == 0) {
        if (error) *error = "the window has no native window";
        return false;
    }
    // SDL's renderers may use OpenGL on a window they did not make.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, opengl ? "1" : "0");
    // On X11 SDL takes the window id itself as the pointer's value; nothing is dereferenced.
    window_ =
        SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(native_id)));
    if (!window_ && error) *error = SDL_GetError();
    return window_ != nullptr;
}

bool SdlVideoTarget::CreateRenderer(std::string* error, bool software) {
    // As with the window, `software` has no effect once a renderer exists.
    if (renderer_) return true;
    if (!window_) {
        if (error) *error = "no window";
        return false;
    }
    // The software renderer draws into the window's own framebuffer (shared
    // memory with the X server), not into a GL texture standing in for it.
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // SDL hints hold for the whole process, so the "0" that an earlier software renderer set
        // must be undone here.
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer_ && error) *error = SDL_GetError();
    return renderer_ != nullptr;
}

bool SdlVideoTarget::DrawsInSoftware() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // The prefix matches "opengl" as well as the "opengles" drivers. Other drivers without the
    // software flag are reported as not drawing in software.
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The GL renderer's context is current on this thread.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto* get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return get_string && SoftwareRasterizer(reinterpret_cast<const char*>(get_string(kGlRenderer)));
}

bool SdlVideoTarget::EnsureTexture(int width, int height, std::string* error,
                                   std::uint32_t format) {
    if (texture_ && width_ == width && height_ == height && format_ == format) return true;
    // The old texture goes before the new one is made. If creation then fails, width_ and height_
    // still hold the old size, but the size getters return 0 without a texture, and the next call
    // tries again.
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (!renderer_) {
        if (error) *error = "no renderer";
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

bool SdlVideoTarget::Upload(const std::uint8_t* const planes[3], const int pitches[3]) {
    // SDL accepts three separate planes only for the planar formats IYUV and YV12; for a texture
    // of a packed format this returns false and Fill is the way in.
    return texture_ && SDL_UpdateYUVTexture(texture_, nullptr, planes[0], pitches[0], planes[1],
                                            pitches[1], planes[2], pitches[2]) == 0;
}

bool SdlVideoTarget::Fill(const std::function<bool(std::uint8_t* pixels, int pitch)>& write) {
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    // Locked pixels are write-only and need not hold the previous picture, so `write` has to fill
    // every one. It must step rows by `pitch`, which can exceed the width in bytes.
    const bool written = write(static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(texture_);
    return written;
}

void SdlVideoTarget::Present(const SDL_Rect* dst, const SDL_Rect* src) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    int width = 0;
    int height = 0;
    // The strips can be worked out only with a texture, a target rectangle and a known output
    // size; otherwise the whole target is cleared. The border is painted for each picture because
    // the back buffer's content is undefined after a present.
    if (!texture_ || !dst || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_RenderClear(renderer_);
    } else {
        // Black only around the picture: a picture that fills the window
        // costs no clearing pass.
        for (const SDL_Rect& rect : AroundPicture(*dst, width, height)) {
            if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
        }
    }
    if (texture_) SDL_RenderCopy(renderer_, texture_, src, dst);
    SDL_RenderPresent(renderer_);
}

bool SdlVideoTarget::DrawOnFramebuffer(
    const SDL_Rect& dst, const std::function<bool(std::uint8_t* pixels, int pitch)>& write) {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE))
        return false;
    // The software renderer draws on this same framebuffer.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_MUSTLOCK(surface) || !surface->pixels ||
        surface->format->format != SDL_PIXELFORMAT_RGB888)
        return false;
    // `write` gets a raw pointer and nothing clips it, so a rectangle that is even partly outside
    // would let it write beyond the surface's rows or memory.
    if (dst.x < 0 || dst.y < 0 || dst.w <= 0 || dst.h <= 0 || dst.x + dst.w > surface->w ||
        dst.y + dst.h > surface->h)
        return false;
    for (const SDL_Rect& rect : AroundPicture(dst, surface->w, surface->h)) {
        if (rect.w > 0 && rect.h > 0) SDL_FillRect(surface, &rect, 0);
    }
    // Four bytes a pixel, as RGB888 is stored in 32 bits. With dst at (160, 10) and a pitch of
    // 5120 the first pixel lies 10 * 5120 + 160 * 4 = 51840 bytes in. `write` steps by the
    // surface's pitch, not by the picture's width.
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(dst.y) * surface->pitch + dst.x * 4;
    // When `write` fails, the surface is not pushed to the window, so the picture shown before
    // stays.
    return write(pixels, surface->pitch) && SDL_UpdateWindowSurface(window_) == 0;
}

void SdlVideoTarget::FollowWindowSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Compared first, so that a call for each picture costs no resize request while the size
    // stands.
    if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
}

void SdlVideoTarget::Clear() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace crest::media
