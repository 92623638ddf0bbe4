#include "dorided/ffmpeg_helper.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "dorided/booth_log.h"
#include "dorided/brightness.h"
#include "dorided/device_enumerator.h"
#include "dorided/filter_graph.h"
#include "dorided/frame_pacer.h"
#include "dorided/frame_rotation.h"
#include "dorided/photo_file.h"
#include "platform/media/capture_devices.h"
#include "platform/thread/named_thread.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

using Clock = CaptureSettings::Clock;

struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// A planar YUV 4:2:0 frame over a packed buffer of its own.
struct PackedFrame {
    media::AvFramePtr frame{av_frame_alloc()};
    std::vector<std::uint8_t> buffer;

    bool Allocate(int width, int height) {
        const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, width, height, 1);
        if (!frame || size <= 0) return false;
        buffer.resize(static_cast<std::size_t>(size));
        Fill(width, height);
        return true;
    }
    // Lays the planes of width x height over the buffer.
    void Fill(int width, int height) {
        av_image_fill_arrays(frame->data, frame->linesize, buffer.data(), AV_PIX_FMT_YUV420P, width,
                             height, 1);
        frame->width = width;
        frame->height = height;
        frame->format = AV_PIX_FMT_YUV420P;
    }
};

// The size the sink shows for a W x H camera turned by `angle`.
std::pair<int, int> TurnedSize(int w, int h, int angle) {
    return angle == 90 || angle == 270 ? std::pair{h, w} : std::pair{w, h};
}

void DebugOutput(const std::string& text) { spdlog::debug("camera: {}", text); }

}  // namespace

// What the decoding thread owns while it runs.
struct CFFmpegHelper::Loop {
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    media::AvFramePtr decoded{av_frame_alloc()};
    media::AvFramePtr filtered{av_frame_alloc()};
    PackedFrame output;
    PackedFrame rotated;
    std::unique_ptr<SwsContext, SwsDeleter> scaler;        // camera pictures
    std::unique_ptr<SwsContext, SwsDeleter> filterScaler;  // filtered pictures
    SwsContext* photoScaler = nullptr;
    FilterGraph graph;
    FilterInput filterInput;
    std::unique_ptr<FrameSink> sink;
    int shownAngle = 0;  // the turn the sink was made for
    FramePacer pacer;

    explicit Loop(std::chrono::microseconds interval) : pacer(interval) {}
    ~Loop() {
        if (photoScaler) sws_freeContext(photoScaler);
    }

    // Scales a picture into the output frame; the context is made once per
    // size and format.
    void ScaleIntoOutput(const AVFrame& picture, std::unique_ptr<SwsContext, SwsDeleter>& cache) {
        SwsContext* s =
            sws_getCachedContext(cache.release(), picture.width, picture.height,
                                 static_cast<AVPixelFormat>(picture.format), width, height,
                                 AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        cache.reset(s);
        if (!s) return;
        sws_scale(s, picture.data, picture.linesize, 0, picture.height, output.frame->data,
                  output.frame->linesize);
    }
};

CFFmpegHelper::CFFmpegHelper(CaptureSettings settings) : settings_(std::move(settings)) { Reset(); }

CFFmpegHelper::~CFFmpegHelper() { Close(); }

void CFFmpegHelper::SetFrameSinkFactory(FrameSinkFactory factory) {
    sinkFactory_ = std::move(factory);
}

void CFFmpegHelper::SetError(std::string text) {
    std::lock_guard lock(mutex_);
    errorText_ = std::move(text);
}

std::string CFFmpegHelper::GetErrorText() const {
    std::lock_guard lock(mutex_);
    return errorText_;
}

std::string CFFmpegHelper::GetFilterDescription() const {
    std::lock_guard lock(mutex_);
    return filterDescription_;
}

void CFFmpegHelper::SetKeepSettings(bool keepRotation, bool keepBrightness) {
    keepRotation_ = keepRotation;
    keepBrightness_ = keepBrightness;
}

void CFFmpegHelper::Reset() {
    streamIndex_ = 0;
    target_ = 0;
    photoRequested_ = false;
    stopped_ = true;
    decodeEnded_ = true;
    {
        std::lock_guard lock(mutex_);
        errorText_.clear();
        photoPath_.clear();
        photoResult_.reset();
    }
    if (keepBrightness_) {
        SetBrightness(brightness_);  // re-arms the filter for the next stream
    } else {
        filterOn_ = false;
        filterRebuild_ = false;
        {
            std::lock_guard lock(mutex_);
            filterDescription_.clear();
        }
        brightness_ = kNeutralBrightness;
    }
    if (keepRotation_) {
        rebuildRenderer_ = true;  // the next stream starts at the current turn
    } else {
        rebuildRenderer_ = false;
        angle_ = 0;
    }
    showWindowOnRebuild_ = false;
}

bool CFFmpegHelper::OpenVideoDevice(const std::string& name, const std::string& size,
                                    win::Hwnd window, int index) {
    if (name.empty() || size.empty() || window == 0) return false;
    if (input_ || thread_.joinable()) Close();

    // Cameras of one name are told apart by their place among that name's.
    int number = 0;
    if (index != 0) {
        std::vector<std::string> all;
        if (settings_.list_devices)
            all = settings_.list_devices();
        else
            CDeviceEnumerator().ListVideoDevices(all);
        std::vector<int> twins;
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            if (all[static_cast<std::size_t>(i)] == name) twins.push_back(i);
        if (twins.size() >= 2) {
            const auto at = std::find(twins.begin(), twins.end(), index);
            number = at == twins.end() ? index : static_cast<int>(at - twins.begin());
        }
    }
    deviceNumber_ = number;
    BoothLog().Writef("打开设备: %d,%s,%s", number, name.c_str(), size.c_str());

    media::OpenedInput opened = media::OpenCaptureInput(name, number, size);
    if (!opened.input) {
        DebugOutput(opened.reason);
        SetError(opened.error == media::OpenError::kNoInputFormat
                     ? "CFFmpegHelper::OpenVideoDevice() av_find_input_format() failed!"
                     : "CFFmpegHelper::OpenVideoDevice() Couldn't open input stream.");
        return false;
    }
    input_ = std::move(opened.input);
    target_ = window;
    if (FindVideo()) return true;
    codec_.reset();
    input_.reset();
    return false;
}

bool CFFmpegHelper::FindVideo() {
    if (avformat_find_stream_info(input_.get(), nullptr) < 0) {
        SetError("CFFmpegHelper::FindVideo() Couldn't find stream information.");
        return false;
    }
    streamIndex_ = -1;
    for (unsigned i = 0; i < input_->nb_streams; ++i) {
        if (input_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            streamIndex_ = static_cast<int>(i);
            break;
        }
    }
    if (streamIndex_ < 0) {
        SetError("CFFmpegHelper::FindVideo() Didn't find a video stream.");
        return false;
    }
    const AVStream* stream = input_->streams[streamIndex_];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
        SetError("CFFmpegHelper::FindVideo() Video Codec not found.");
        return false;
    }
    // The decoder gets a context of its own, filled from the stream's parameters.
    codec_.reset(avcodec_alloc_context3(decoder));
    bool opened = codec_ && avcodec_parameters_to_context(codec_.get(), stream->codecpar) >= 0;
    if (opened) {
        codec_->pkt_timebase = stream->time_base;
        opened = avcodec_open2(codec_.get(), decoder, nullptr) >= 0;
    }
    if (!opened) SetError("CFFmpegHelper::FindVideo() Could not open video codec.");
    return opened;
}

void CFFmpegHelper::StartDecoding() {
    if (!input_ || !codec_ || thread_.joinable()) return;
    // Cleared before the thread starts, so a Stop right after waits for it.
    stopped_ = false;
    decodeEnded_ = false;
    thread_ = crest::thread::StartNamed("SDL2", [this] { DecodeLoop(); });
}

void CFFmpegHelper::Stop() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
    Close();
}

void CFFmpegHelper::Close() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
    input_.reset();
    codec_.reset();
    Reset();
}

void CFFmpegHelper::SetBrightness(int value) {
    value = ClampBrightness(value);
    brightness_ = value;
    if (value == kNeutralBrightness) {
        filterOn_ = false;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        filterDescription_ = BrightnessFilterText(value);
    }
    filterRebuild_ = true;
    filterOn_ = true;
}

void CFFmpegHelper::Rotate(bool left) {
    int angle = angle_ + (left ? -90 : 90);
    if (angle >= 360) angle -= 360;
    if (angle < 0) angle += 360;
    angle_ = angle;
    showWindowOnRebuild_ = true;
    rebuildRenderer_ = true;
}

bool CFFmpegHelper::TakePhoto(const std::string& path) {
    if (path.empty() || stopped_) return false;
    std::unique_lock lock(mutex_);
    const std::uint64_t request = ++photoRequest_;
    photoPath_ = path;
    photoResult_.reset();
    photoRequested_ = true;
    photoDone_.wait_for(lock, settings_.photo_timeout,
                        [&] { return photoResult_.has_value() || decodeEnded_.load(); });
    const bool written = photoRequest_ == request && photoResult_.value_or(false);
    photoRequested_ = false;  // a request that timed out is withdrawn
    photoResult_.reset();
    return written;
}

void CFFmpegHelper::TakeRequestedPhoto(Loop& loop, const AVFrame& decoded) {
    std::string path;
    std::uint64_t request = 0;
    {
        std::lock_guard lock(mutex_);
        if (!photoRequested_) return;
        path = photoPath_;
        request = photoRequest_;
    }
    const bool written = SavePhotoFile(decoded, loop.width, loop.height, loop.format, path, angle_,
                                       &loop.photoScaler);
    if (!written) DebugOutput("截图失败...");
    {
        std::lock_guard lock(mutex_);
        if (photoRequest_ == request && photoRequested_) {
            photoResult_ = written;
            photoRequested_ = false;
        }
    }
    photoDone_.notify_all();
}

void CFFmpegHelper::DecodeLoop() {
    Loop loop(settings_.pacing_interval);
    loop.width = codec_->width;
    loop.height = codec_->height;
    loop.format = codec_->pix_fmt;
    const AVStream* stream = input_->streams[streamIndex_];
    loop.filterInput = {loop.width, loop.height, loop.format, stream->time_base,
                        codec_->sample_aspect_ratio};
    media::AvPacketPtr packet(av_packet_alloc());
    if (!loop.decoded || !loop.filtered || !packet ||
        !loop.output.Allocate(loop.width, loop.height) ||
        !loop.rotated.Allocate(loop.width, loop.height)) {
        SetError("CFFmpegHelper::DecodeLoop() out of memory.");
        EndLoop();
        return;
    }
    loop.shownAngle = keepRotation_ ? angle_.load() : 0;
    loop.sink = sinkFactory_ ? sinkFactory_() : nullptr;
    if (loop.sink) {
        const auto [w, h] = TurnedSize(loop.width, loop.height, loop.shownAngle);
        loop.rotated.Fill(w, h);
        loop.sink->Init(target_, w, h);
    }
    DebugOutput("Decode Start...");

    int errors = 0;
    bool ended = false;
    while (!stopped_ && !ended) {
        int r = 0;
        while ((r = av_read_frame(input_.get(), packet.get())) >= 0 &&
               packet->stream_index != streamIndex_)
            av_packet_unref(packet.get());
        if (r < 0) break;  // the end of the stream, or the camera went
        const Clock::time_point readAt = Clock::now();
        r = avcodec_send_packet(codec_.get(), packet.get());
        av_packet_unref(packet.get());
        bool failed = r < 0 && r != AVERROR(EAGAIN);
        while (!failed && !ended) {
            r = avcodec_receive_frame(codec_.get(), loop.decoded.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
            if (r < 0) {
                failed = true;
                break;
            }
            errors = 0;
            ended = !HandlePicture(loop, loop.decoded.get(), readAt);
            av_frame_unref(loop.decoded.get());
        }
        if (failed) {
            ++errors;
            const std::string text = "Decode Error Count:" + std::to_string(errors) + ".\n";
            SetError(text);
            DebugOutput(text);
            if (errors >= settings_.decode_error_limit) break;
        }
    }
    if (loop.sink) loop.sink->Destroy();
    loop.sink.reset();
    DebugOutput("Decode End...");
    EndLoop();
}

void CFFmpegHelper::EndLoop() {
    {
        std::lock_guard lock(mutex_);
        decodeEnded_ = true;
    }
    photoDone_.notify_all();
}

// One decoded picture: the photo, then (when due) brightness, the sink's
// turn and the picture shown. False ends the loop.
bool CFFmpegHelper::HandlePicture(Loop& loop, AVFrame* decoded, Clock::time_point readAt) {
    if (photoRequested_) TakeRequestedPhoto(loop, *decoded);
    if (!loop.pacer.Due(Clock::now())) return true;

    if (filterOn_) {
        if (filterRebuild_.exchange(false)) {
            std::string description;
            {
                std::lock_guard lock(mutex_);
                description = filterDescription_;
            }
            loop.graph.InitFilterGraph(description, loop.filterInput);
        }
        decoded->pts = decoded->best_effort_timestamp;
        if (loop.graph.Push(decoded) < 0) {
            DebugOutput("Error while pushing the filtergraph\n");
            return false;
        }
        while (true) {
            const int r = loop.graph.Pull(loop.filtered.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
            if (r < 0) {
                DebugOutput("Error while pulling the filtergraph\n");
                break;
            }
            loop.ScaleIntoOutput(*loop.filtered, loop.filterScaler);
            av_frame_unref(loop.filtered.get());
        }
    } else {
        loop.ScaleIntoOutput(*decoded, loop.scaler);
    }
    loop.output.frame->pts = decoded->best_effort_timestamp;

    if (rebuildRenderer_.exchange(false)) {
        if (loop.sink) loop.sink->Destroy();
        loop.sink.reset();
        if (showWindowOnRebuild_.exchange(false)) win::ShowWindow(target_, true);
        loop.shownAngle = angle_;
        const auto [w, h] = TurnedSize(loop.width, loop.height, loop.shownAngle);
        loop.rotated.Fill(w, h);
        loop.sink = sinkFactory_ ? sinkFactory_() : nullptr;
        if (loop.sink) loop.sink->Init(target_, w, h);
    }

    const AVFrame* shown = loop.output.frame.get();
    switch (loop.shownAngle) {
        case 90:
            RotateFrame90(*shown, *loop.rotated.frame);
            shown = loop.rotated.frame.get();
            break;
        case 180:
            RotateFrame180(*shown, *loop.rotated.frame);
            shown = loop.rotated.frame.get();
            break;
        case 270:
            RotateFrame270(*shown, *loop.rotated.frame);
            shown = loop.rotated.frame.get();
            break;
        default:
            break;
    }
    if (loop.sink) {
        loop.sink->Render(*shown);
        if (settings_.on_shown) settings_.on_shown(readAt, Clock::now());
    }
    return true;
}

}  // namespace crest::booth
