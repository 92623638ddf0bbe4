#include "screencast/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <cstdio>
#include <future>
#include <mutex>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/media/sdl_video_target.h"
#include "screencast/cast_log.h"

namespace crest::cast {
namespace {

// SDL counts the takers of its video subsystem but not safely across
// threads: every renderer takes and lets go of it under this lock.
std::mutex g_sdl_video_mutex;

bool StartSdlVideo(std::string* error) {
    std::lock_guard lock(g_sdl_video_mutex);
    // The host's signals stay its own: SDL would take SIGTERM and SIGINT for
    // a quit event that nobody here reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

void StopSdlVideo() {
    std::lock_guard lock(g_sdl_video_mutex);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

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
    thread_ = NamedThread("mrc-render", [this, &started] {
        std::string failure;
        if (StartSdlVideo(&failure)) StopSdlVideo();
        started.set_value(failure);
        RenderLoop();
        Release();
    });
    const std::string failure = result.get();
    if (!failure.empty() && error) *error = failure;
    return failure.empty();
}

void SdlRenderer::Stop() {
    stop_ = true;
    pictures_.Wake();
    thread_.Join();
}

void SdlRenderer::OnFrame(const AVFrame& picture) { pictures_.Put(picture); }

void SdlRenderer::OnClear() { pictures_.Clear(); }

RendererStats SdlRenderer::stats() const {
    RendererStats s;
    s.drawn = drawn_;
    s.skipped = pictures_.skipped();
    s.turns = turns_;
    s.clears = clears_;
    s.releases = releases_;
    s.holds_sdl = holds_sdl_;
    return s;
}

PictureRect SdlRenderer::last_rect() const {
    std::uint64_t packed = rect_;
    auto field = [&](int shift) {
        return static_cast<int>(static_cast<std::int16_t>(packed >> shift));
    };
    return PictureRect{field(48), field(32), field(16), field(0)};
}

void SdlRenderer::RenderLoop() {
    while (!stop_) {
        LatestFrameBuffer::Taken taken = pictures_.Take(std::chrono::milliseconds(100));
        if (taken.cleared) {
            // The sender has gone: the window is cleared and SDL let go.
            ++clears_;
            last_width_ = 0;
            ClearWindow();
            Release();
            sdl_failure_logged_ = false;
        }
        if (taken.picture && !stop_) Draw(*taken.picture);
    }
}

// SDL, the window, renderer and texture are taken up at the first picture;
// a piece that cannot be made is tried again at the next one.
bool SdlRenderer::EnsureTarget() {
    if (!sdl_started_) {
        std::string error;
        if (!StartSdlVideo(&error)) {
            if (!sdl_failure_logged_) CastLog("Could not initialize SDL - %s\n", error.c_str());
            sdl_failure_logged_ = true;
            return false;
        }
        sdl_started_ = true;
        holds_sdl_ = true;
    }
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

void SdlRenderer::Release() {
    if (!target_ && !sdl_started_) return;
    target_.reset();
    if (sdl_started_) StopSdlVideo();
    sdl_started_ = false;
    holds_sdl_ = false;
    // The renderer's buffers (a software GL's among them) go back to the
    // system, not only to the heap.
    malloc_trim(0);
    ++releases_;
}

void SdlRenderer::ClearWindow() {
    if (target_) target_->video.Clear();
    host_.Repaint();
}

bool SdlRenderer::Upload(const AVFrame& picture) {
    Target& t = *target_;
    if (!t.video.EnsureTexture(picture.width, picture.height)) return false;
    const auto format = static_cast<AVPixelFormat>(picture.format);
    if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P)
        return t.video.Upload(picture.data, picture.linesize);
    // Any other layout is converted to planar YUV 4:2:0 first.
    t.scaler = sws_getCachedContext(t.scaler, picture.width, picture.height, format, picture.width,
                                    picture.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                    nullptr, nullptr);
    if (!t.scaler) return false;
    int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, picture.width, picture.height, 1);
    if (size <= 0) return false;
    t.converted.resize(static_cast<std::size_t>(size));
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
    if (last_width_ != 0 && picture.width != last_width_) {
        CastLog("横竖屏切换，进行界面刷新");
        ++turns_;
        ClearWindow();
    }
    last_width_ = picture.width;
    if (!Upload(picture)) return;
    SDL_Rect dst{rect.x, rect.y, rect.width, rect.height};
    // The part of a picture beyond the window's edge is cut by the renderer.
    target_->video.Present(&dst);
    rect_ = static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.x)) << 48 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.y)) << 32 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.width)) << 16 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.height));
    ++drawn_;
}

}  // namespace crest::cast
