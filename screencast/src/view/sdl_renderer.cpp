/*
 * Draws the latest decoded picture in the host's window with SDL, on a thread of its own. OnFrame
 * and OnClear only leave a picture or a request for that thread, which alone makes, uses and
 * destroys the SDL target. Start waits until the thread has set up SDL video or failed to; Stop
 * sets a flag, wakes the thread and joins it.
 */
#include "screencast/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <future>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/media/sdl_video_target.h"
#include "screencast/cast_log.h"

namespace crest::cast {

struct SdlRenderer::Target {
    media::SdlVideoTarget video;
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> converted;  // planar YUV 4:2:0 for other formats

    ~Target() {
        if (scaler) sws_freeContext(scaler);
    }
};

SdlRenderer::SdlRenderer(HostWindow& host, int window_width, int window_height)
    : host_(host), window_width_(window_width), window_height_(window_height) {}

SdlRenderer::~SdlRenderer() { Stop(); }

bool SdlRenderer::Start(std::string* error) {
    if (thread_.running()) return true;
    std::promise<std::string> started;
    auto result = started.get_future();
    // The thread uses the local `started` by reference, so Start must not return before a value is
    // set.
    thread_ = NamedThread("mrc-render", [this, &started] {
        // The receiver lives in its host's process: SDL must not take the
        // host's SIGINT and SIGTERM (it would turn them into quit events
        // nobody reads, and Ctrl-C or a stop would no longer end the host).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            started.set_value(SDL_GetError());
            return;
        }
        started.set_value({});
        RenderLoop();
        // The window, renderer and texture must go before the video subsystem they belong to is
        // shut down.
        target_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    });
    std::string failure = result.get();
    if (!failure.empty()) {
        thread_.Join();
        if (error) *error = failure;
        return false;
    }
    return true;
}

void SdlRenderer::Stop() {
    // Set before Wake: a loop woken earlier could still find stop_ false and wait another turn.
    stop_ = true;
    pictures_.Wake();
    thread_.Join();
}

void SdlRenderer::OnFrame(const AVFrame& picture) { pictures_.Put(picture); }

void SdlRenderer::OnClear() {
    clear_requested_ = true;
    pictures_.Discard();
    pictures_.Wake();
}

RendererStats SdlRenderer::stats() const {
    RendererStats s;
    s.drawn = drawn_;
    s.skipped = pictures_.skipped();
    s.turns = turns_;
    s.clears = clears_;
    return s;
}

PictureRect SdlRenderer::last_rect() const {
    // Undoes the packing in Draw: x is at bit 48, y at 32, width at 16 and height at 0. Reading
    // one value keeps the four from the same picture. Each is a signed 16-bit number, so sizes up
    // to 32767 come back unchanged.
    std::uint64_t packed = rect_;
    auto field = [&](int shift) {
        return static_cast<int>(static_cast<std::int16_t>(packed >> shift));
    };
    return PictureRect{field(48), field(32), field(16), field(0)};
}

void SdlRenderer::RenderLoop() {
    while (!stop_) {
        AvFramePtr picture = pictures_.Take(std::chrono::milliseconds(100));
        // The exchange reads and resets the request in one step, so one made while the window is
        // being cleared is seen on the next turn.
        if (clear_requested_.exchange(false)) {
            ++clears_;
            // Zero means no picture since the clear, so the next one is not taken for a turn of
            // the screen, whatever its width.
            last_width_ = 0;
            ClearWindow();
        }
        if (picture && !stop_) Draw(*picture);
    }
}

// The window, renderer and texture are made at the first picture; a piece
// that cannot be made is tried again at the next one.
bool SdlRenderer::EnsureTarget() {
    if (!target_) target_ = std::make_unique<Target>();
    media::SdlVideoTarget& video = target_->video;
    if (!video.has_window() && !video.AttachWindow(host_.NativeId())) {
        std::fprintf(stderr, "SDL: could not set video mode - exiting\n");
        return false;
    }
    if (!video.has_renderer()) {
        if (!video.CreateRenderer()) return false;
        host_.Repaint();
    }
    return true;
}

void SdlRenderer::ClearWindow() {
    if (target_) target_->video.Clear();
    host_.Repaint();
}

bool SdlRenderer::Upload(const AVFrame& picture) {
    Target& t = *target_;
    if (!t.video.EnsureTexture(picture.width, picture.height)) return false;
    const auto format = static_cast<AVPixelFormat>(picture.format);
    // Both formats have the same three planes and differ only in colour range, so neither needs
    // converting.
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
        return t.video.Upload(picture.data, picture.linesize);
    // Any other layout is converted to planar YUV 4:2:0 first.
    t.scaler = sws_getCachedContext(t.scaler, picture.width, picture.height, format, picture.width,
                                    picture.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                    nullptr, nullptr);
    // sws_getCachedContext keeps the scaler while size and format stay the same and frees it when
    // they change, so its result replaces t.scaler even when null.
    if (!t.scaler) return false;
    // An alignment of 1 packs the rows without padding: 1920x1080 takes 1920 * 1080 * 3 / 2 =
    // 3110400 bytes.
    int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, picture.width, picture.height, 1);
    if (size <= 0) return false;
    t.converted.resize(static_cast<std::size_t>(size));
    // av_image_fill_arrays writes four entries, though this format uses three.
    std::uint8_t* planes[4] = {};
    int pitches[4] = {};
    av_image_fill_arrays(planes, pitches, t.converted.data(), AV_PIX_FMT_YUV420P, picture.width,
                         picture.height, 1);
    sws_scale(t.scaler, picture.data, picture.linesize, 0, picture.height, planes, pitches);
    return t.video.Upload(planes, pitches);
}

void SdlRenderer::Draw(const AVFrame& picture) {
    if (picture.width <= 0 || picture.height <= 0 || !EnsureTarget()) return;
    const PictureRect rect =
        PlacePicture(picture.width, picture.height, window_width_, window_height_);
    // Going from 1080x1920 to 1920x1080 counts as a turn; a change of height alone does not.
    if (last_width_ != 0 && picture.width != last_width_) {
        CastLog("横竖屏切换，进行界面刷新");
        ++turns_;
        ClearWindow();
    }
    // Stored before the upload, so that a failed one does not make the next picture count the same
    // turn again.
    last_width_ = picture.width;
    if (!Upload(picture)) return;
    SDL_Rect dst{rect.x, rect.y, rect.width, rect.height};
    // The part of a picture beyond the window's edge is cut by the renderer.
    target_->video.Present(&dst);
    // Each value is cut to 16 bits before it is widened; otherwise the sign bits of a negative one
    // would spill into the fields above it.
    rect_ = static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.x)) << 48 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.y)) << 32 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.width)) << 16 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.height));
    ++drawn_;
}

}  // namespace crest::cast
