#include "screencast/h264_decoder.h"

#include <algorithm>
#include <cstring>

#include "screencast/cast_log.h"
#include "screencast/nal_scan.h"

namespace crest::cast {
namespace {

// An access unit that holds only an end-of-sequence unit: it carries no
// picture, and FFmpeg's decoder passes over it silently.
constexpr std::uint8_t kEndOfSequence[] = {0, 0, 0, 1, 0x0a};

bool FillPacket(AVPacket& packet, std::span<const std::uint8_t> bytes) {
    if (av_new_packet(&packet, static_cast<int>(bytes.size())) < 0) return false;
    std::memcpy(packet.data, bytes.data(), bytes.size());
    return true;
}

// FFmpeg checks the picture's rows rounded up to its buffer alignment (at
// most 64 pixels): a picture WithinLargestPicture admits always fits.
constexpr std::int64_t kDecoderMaxPixels = kLargestPicturePixels + 63 * kLargestPictureSide;

}  // namespace

bool WithinLargestPicture(PictureSize size) {
    return size.width <= kLargestPictureSide && size.height <= kLargestPictureSide &&
           std::int64_t{size.width} * size.height <= kLargestPicturePixels;
}

bool H264Decoder::Available() { return avcodec_find_decoder(AV_CODEC_ID_H264) != nullptr; }

H264Decoder::H264Decoder(int threads) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec) {
        CastLog("H.264 decoder not found");
        return;
    }
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    packet_.reset(av_packet_alloc());
    settle_packet_.reset(av_packet_alloc());
    picture_.reset(av_frame_alloc());
    if (!context || !packet_ || !settle_packet_ || !picture_ || !MakeParser() ||
        !FillPacket(*settle_packet_, kEndOfSequence)) {
        CastLog("H.264 decoder: out of memory");
        return;
    }
    // Frame threading; the low-delay flag would turn it off. Settle keeps the
    // delay it would add away.
    context->thread_type = FF_THREAD_FRAME;
    context->thread_count = threads;
    context->max_pixels = kDecoderMaxPixels;
    if (int rc = avcodec_open2(context.get(), codec, nullptr); rc < 0) {
        CastLog("H.264 decoder could not be opened (%d)", rc);
        return;
    }
    threads_ = std::max(context->thread_count, 1);
    depth_ = (context->active_thread_type & FF_THREAD_FRAME) ? threads_ - 1 : 0;
    context_ = std::move(context);
}

bool H264Decoder::MakeParser() {
    parser_.reset(av_parser_init(AV_CODEC_ID_H264));
    parser_context_.reset(avcodec_alloc_context3(nullptr));
    if (!parser_ || !parser_context_) return false;
    parser_->flags |= PARSER_FLAG_COMPLETE_FRAMES;
    return true;
}

bool H264Decoder::Admits(std::span<const std::uint8_t> frame) {
    std::uint8_t* out = nullptr;
    int out_size = 0;
    av_parser_parse2(parser_.get(), parser_context_.get(), &out, &out_size, frame.data(),
                     static_cast<int>(frame.size()), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    const PictureSize size{parser_->width, parser_->height};
    if (WithinLargestPicture(size)) return true;
    announced_ = size;
    CastLog(
        "H.264 stream refused: it announces a %dx%d picture, larger than the %dx%d the "
        "receiver takes",
        size.width, size.height, kLargestPictureSide, kLargestPictureOtherSide);
    return false;
}

bool H264Decoder::Decode(std::span<const std::uint8_t> frame, FrameSink& sink) {
    if (!context_ || frame.empty() || refused_) return false;
    ++stats_.frames_in;
    if (!Admits(frame)) {
        refused_ = true;
        return false;
    }
    if (!FillPacket(*packet_, frame)) return false;
    if (ClassifyFrame(frame) != FrameKind::kConfig) ++pictures_due_;
    const bool sent = Send(*packet_, sink);
    av_packet_unref(packet_.get());
    if (!sent) {
        ++stats_.send_errors;
        CastLog("Error while decoding frame");
        return false;
    }
    return true;
}

void H264Decoder::Settle(FrameSink& sink) {
    if (!context_) return;
    // A frame that made no picture (damaged) is not waited for beyond the
    // decoder's depth: by then every frame sent before has come out.
    for (int i = 0; i < depth_ && pictures_due_ > 0; ++i) {
        ++stats_.settles;
        if (!Send(*settle_packet_, sink)) break;
    }
    pictures_due_ = 0;
}

bool H264Decoder::Send(const AVPacket& packet, FrameSink& sink) {
    int rc = avcodec_send_packet(context_.get(), &packet);
    if (rc == AVERROR(EAGAIN)) {
        Drain(sink);
        rc = avcodec_send_packet(context_.get(), &packet);
    }
    Drain(sink);
    return rc >= 0;
}

void H264Decoder::Drain(FrameSink& sink) {
    while (avcodec_receive_frame(context_.get(), picture_.get()) == 0) {
        ++stats_.pictures_out;
        if (pictures_due_ > 0) --pictures_due_;
        sink.OnFrame(*picture_);
        av_frame_unref(picture_.get());
    }
}

void H264Decoder::Flush() {
    if (!context_) return;
    avcodec_flush_buffers(context_.get());
    pictures_due_ = 0;
    // The new stream's parameter sets are read afresh.
    if (!MakeParser()) context_.reset();
    announced_ = {};
    refused_ = false;
}

}  // namespace crest::cast
