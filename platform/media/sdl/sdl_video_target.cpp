#include "platform/media/sdl_video_target.h"

namespace crest::media {

SdlVideoTarget::~SdlVideoTarget() { Reset(); }

void SdlVideoTarget::Reset() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);  // a foreign window itself stays
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    width_ = height_ = 0;
}

bool SdlVideoTarget::AttachWindow(std::uint64_t native_id, std::string* error) {
    if (window_) return true;
    if (native_id == 0) {
        if (error) *error = "the window has no native window";
        return false;
    }
    // SDL's renderers may use OpenGL on a window they did not make.
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    window_ =
        SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(native_id)));
    if (!window_ && error) *error = SDL_GetError();
    return window_ != nullptr;
}

bool SdlVideoTarget::CreateRenderer(std::string* error) {
    if (renderer_) return true;
    if (!window_) {
        if (error) *error = "no window";
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_ && error) *error = SDL_GetError();
    return renderer_ != nullptr;
}

bool SdlVideoTarget::EnsureTexture(int width, int height, std::string* error) {
    if (texture_ && width_ == width && height_ == height) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (!renderer_) {
        if (error) *error = "no renderer";
        return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    if (!texture_) {
        if (error) *error = SDL_GetError();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool SdlVideoTarget::Upload(const std::uint8_t* const planes[3], const int pitches[3]) {
    return texture_ && SDL_UpdateYUVTexture(texture_, nullptr, planes[0], pitches[0], planes[1],
                                            pitches[1], planes[2], pitches[2]) == 0;
}

void SdlVideoTarget::Present(const SDL_Rect* dst) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, dst);
    SDL_RenderPresent(renderer_);
}

void SdlVideoTarget::FollowWindowSize(int width, int height) {
    if (!window_ || width <= 0 || height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
}

void SdlVideoTarget::Clear() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace crest::media
