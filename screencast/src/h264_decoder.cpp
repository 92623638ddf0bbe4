/*
 * Decodes H.264 frames with FFmpeg and passes the pictures to a sink on the caller's thread. The
 * constructor sets context_ only when the decoder has opened, so a null context_ makes Decode and
 * Flush do nothing. One packet and one picture are reused for all frames.
 */
#include "screencast/h264_decoder.h"

#include <cstring>

#include "screencast/cast_log.h"

namespace crest::cast {

H264Decoder::H264Decoder(int threads) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec) {
        CastLog("H.264 decoder not found");
        return;
    }
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    packet_.reset(av_packet_alloc());
    picture_.reset(av_frame_alloc());
    if (!context || !packet_ || !picture_) {
        CastLog("H.264 decoder: out of memory");
        return;
    }
    // Slice threads share the work within a picture. Frame threads would hold pictures back: with
    // 4 threads, by three frames.
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    context->thread_type = FF_THREAD_SLICE;
    context->thread_count = threads;
    if (int rc = avcodec_open2(context.get(), codec, nullptr); rc < 0) {
        CastLog("H.264 decoder could not be opened (%d)", rc);
        return;
    }
    context_ = std::move(context);
}

bool H264Decoder::Decode(std::span<const std::uint8_t> frame, FrameSink& sink) {
    if (!context_ || frame.empty()) return false;
    ++stats_.frames_in;
    // av_new_packet also adds the zeroed padding that FFmpeg may read past the data, which the
    // caller's span does not promise.
    if (av_new_packet(packet_.get(), static_cast<int>(frame.size())) < 0) return false;
    std::memcpy(packet_->data, frame.data(), frame.size());
    int rc = avcodec_send_packet(context_.get(), packet_.get());
    av_packet_unref(packet_.get());
    // The decoder takes no more input until its pictures are fetched. The packet was released
    // above, so it is filled again for the second try.
    if (rc == AVERROR(EAGAIN)) {
        Drain(sink);
        if (av_new_packet(packet_.get(), static_cast<int>(frame.size())) < 0) return false;
        std::memcpy(packet_->data, frame.data(), frame.size());
        rc = avcodec_send_packet(context_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
    if (rc < 0) {
        ++stats_.send_errors;
        CastLog("Error while decoding frame");
        return false;
    }
    Drain(sink);
    return true;
}

void H264Decoder::Drain(FrameSink& sink) {
    while (avcodec_receive_frame(context_.get(), picture_.get()) == 0) {
        ++stats_.pictures_out;
        sink.OnFrame(*picture_);
        // The sink has the picture only during OnFrame; to keep it longer it needs a reference of
        // its own.
        av_frame_unref(picture_.get());
    }
}

void H264Decoder::Flush() {
    if (context_) avcodec_flush_buffers(context_.get());
}

}  // namespace crest::cast
