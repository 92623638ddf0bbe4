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
#include "screencast/direct_rendering.h"

namespace crest::cast {
namespace {

// Pixels a packed picture's row is rounded up to in the texture.
constexpr int kRgbRowAlign = 64;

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
    // SDL's software renderer draws: pictures go to it as packed RGB.
    bool software = false;
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> converted;  // planar YUV 4:2:0 for other formats
    SwsContext* rgb_scaler = nullptr;     // to packed RGB, for the software renderer
    int rgb_colorspace = -1;              // the colour matrix rgb_scaler was set to

    ~Target() {
        if (scaler) sws_freeContext(scaler);
        if (rgb_scaler) sws_freeContext(rgb_scaler);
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
    s.straight = straight_;
    s.skipped = pictures_.skipped();
    s.turns = turns_;
    s.clears = clears_;
    s.releases = releases_;
    s.holds_sdl = holds_sdl_;
    s.software = software_;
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
    if (!video.has_window()) {
        // OpenGL only where the display renders it on a GPU.
        target_->software = !DisplayRendersDirect();
        if (!video.AttachWindow(host_.NativeId(), nullptr, !target_->software)) {
            std::fprintf(stderr, "SDL: could not set video mode - exiting\n");
            return false;
        }
    }
    if (!video.has_renderer()) {
        if (!video.CreateRenderer(nullptr, target_->software)) return false;
        if (!target_->software && video.DrawsInSoftware()) {
            // A software rasterizer behind OpenGL: SDL's software renderer
            // does the same with a tenth of the work.
            CastLog("OpenGL draws in software here: pictures go to SDL's software renderer");
            video.Reset();
            target_->software = true;
            if (!video.AttachWindow(host_.NativeId(), nullptr, false) ||
                !video.CreateRenderer(nullptr, true))
                return false;
        }
        software_ = target_->software;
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
    software_ = false;
    // The renderer's buffers (a software GL's among them) go back to the
    // system, not only to the heap.
    malloc_trim(0);
    ++releases_;
}

void SdlRenderer::ClearWindow() {
    if (target_) target_->video.Clear();
    host_.Repaint();
}

SwsContext* SdlRenderer::RgbScaler(const AVFrame& picture) {
    Target& t = *target_;
    const auto format = static_cast<AVPixelFormat>(picture.format);
    SwsContext* scaler = sws_getCachedContext(t.rgb_scaler, picture.width, picture.height, format,
                                              picture.width, picture.height, AV_PIX_FMT_BGR0,
                                              SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler) return nullptr;
    // The colour matrix SDL's own conversion takes: BT.709 above 576 lines,
    // BT.601 up to them; so a picture looks alike whichever renderer draws.
    const int colorspace = picture.height > 576 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const bool full_range =
        picture.color_range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P;
    const int matrix = colorspace * 2 + (full_range ? 1 : 0);
    if (scaler != t.rgb_scaler || matrix != t.rgb_colorspace) {
        sws_setColorspaceDetails(scaler, sws_getCoefficients(colorspace), full_range ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        t.rgb_colorspace = matrix;
    }
    t.rgb_scaler = scaler;
    return scaler;
}

bool SdlRenderer::UploadRgb(const AVFrame& picture) {
    Target& t = *target_;
    // The converter writes whole blocks of pixels, past a row's end: the
    // texture's rows are wider than the picture, and only the picture's part
    // is drawn.
    if (!t.video.EnsureTexture(FFALIGN(picture.width, kRgbRowAlign), picture.height, nullptr,
                               SDL_PIXELFORMAT_RGB888))
        return false;
    SwsContext* scaler = RgbScaler(picture);
    if (!scaler) return false;
    return t.video.Fill([&](std::uint8_t* pixels, int pitch) {
        std::uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
        int pitches[4] = {pitch, 0, 0, 0};
        return sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, planes,
                         pitches) == picture.height;
    });
}

bool SdlRenderer::DrawOnFramebuffer(const AVFrame& picture, const PictureRect& dst) {
    // Rows a whole number of the converter's blocks wide end where the
    // picture's rows end, so nothing beside the picture is written.
    if (!target_->software || picture.width % kRgbRowAlign != 0) return false;
    SwsContext* scaler = RgbScaler(picture);
    if (!scaler) return false;
    return target_->video.DrawOnFramebuffer(
        SDL_Rect{dst.x, dst.y, dst.width, dst.height}, [&](std::uint8_t* pixels, int pitch) {
            std::uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
            int pitches[4] = {pitch, 0, 0, 0};
            return sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, planes,
                             pitches) == picture.height;
        });
}

bool SdlRenderer::Upload(const AVFrame& picture) {
    Target& t = *target_;
    if (t.software) return UploadRgb(picture);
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
    // In software, a picture that fits the window goes straight into its
    // framebuffer, sparing a copy of every pixel.
    if (DrawOnFramebuffer(picture, rect)) {
        ++straight_;
    } else {
        if (!Upload(picture)) return;
        SDL_Rect dst{rect.x, rect.y, rect.width, rect.height};
        const SDL_Rect src{0, 0, picture.width, picture.height};
        // The part of a picture beyond the window's edge is cut by the renderer.
        target_->video.Present(&dst, &src);
    }
    rect_ = static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.x)) << 48 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.y)) << 32 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.width)) << 16 |
            static_cast<std::uint64_t>(static_cast<std::uint16_t>(rect.height));
    ++drawn_;
}

}  // namespace crest::cast
