/*
 * Draws camera frames with SDL into a native window that someone else made. Init must succeed
 * before Render is of use: it starts SDL's video part, then attaches the window, makes the
 * renderer and makes the texture, and returns -1 at the first step that fails. Destroy undoes
 * whatever part was reached, and the destructor calls it too.
 */
#include "dorided/sdl_renderer.h"

#include <spdlog/spdlog.h>

#include "platform/win/native_window.h"
#include "platform/win/window.h"

namespace crest::booth {

CSdlRenderer::~CSdlRenderer() { Destroy(); }

int CSdlRenderer::Init(win::Hwnd window, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::debug("SDL: could not initialise video - {}", SDL_GetError());
        return -1;
    }
    video_ = true;
    window_ = window;
    std::string why;
    if (!target_.AttachWindow(win::NativeWindowId(window), &why)) {
        spdlog::debug("SDL: could not create Window - exiting ({})", why);
        return -1;
    }
    if (!target_.CreateRenderer(&why)) {
        spdlog::debug("SDL: could not create Renderer - exiting ({})", why);
        return -1;
    }
    if (!target_.EnsureTexture(width, height, &why)) {
        spdlog::debug("SDL: could not create Texture - exiting ({})", why);
        return -1;
    }
    return 0;
}

int CSdlRenderer::Render(const AVFrame& frame) {
    // The texture keeps the size given to Init. A frame of another size is dropped, and 0 is still
    // returned.
    if (target_.texture_width() != frame.width || target_.texture_height() != frame.height)
        return 0;
    if (!target_.Upload(frame.data, frame.linesize)) return 0;
    // The render window follows the layout; SDL learns its size from us,
    // since no one pumps SDL's events on this thread.
    if (const auto info = win::GetWindowInfo(window_))
        target_.FollowWindowSize(info->rect.width, info->rect.height);
    target_.Present(nullptr);
    return 0;
}

int CSdlRenderer::Destroy() {
    target_.Reset();
    // SDL counts the starts of a subsystem, so the flag pairs one quit with one start. A second
    // Destroy, or one after a failed start, quits nothing.
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    return 0;
}

FrameSinkFactory SdlRendererFactory() {
    return [] { return std::make_unique<CSdlRenderer>(); };
}

}  // namespace crest::booth
