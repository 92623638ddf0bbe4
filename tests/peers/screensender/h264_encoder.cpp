/*
 * Wraps a libx264 context that encodes one reusable picture per call. The constructor leaves
 * context_ null on failure, which is what ok() and Encode test. The caller fills picture(), then
 * calls Encode with a rising index.
 */
#include "h264_encoder.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace crest::sender {

H264Encoder::H264Encoder(const EncoderOptions& options) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error_ = "libx264 encoder not available";
        return;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = options.width;
    context->height = options.height;
    // One tick per picture, so that Encode can use the plain index as pts.
    context->time_base = AVRational{1, options.fps};
    context->framerate = AVRational{options.fps, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->gop_size = options.gop;
    context->max_b_frames = 0;
    context->bit_rate = options.bitrate;
    // Frame threading would delay the output by some pictures.
    context->thread_count = 1;
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(context->priv_data, "tune", "zerolatency", 0);
    if (avcodec_open2(context, codec, nullptr) < 0) {
        error_ = "libx264 could not be opened";
        avcodec_free_context(&context);
        return;
    }
    picture_ = av_frame_alloc();
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = options.width;
    picture_->height = options.height;
    av_frame_get_buffer(picture_, 0);
    packet_ = av_packet_alloc();
    context_ = context;
}

H264Encoder::~H264Encoder() {
    // The libav free functions accept null pointers, so this also works after a failed
    // constructor.
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&context_);
}

std::vector<std::uint8_t> H264Encoder::Encode(std::int64_t index) {
    std::vector<std::uint8_t> unit;
    if (!context_) return unit;
    picture_->pts = index;
    if (avcodec_send_frame(context_, picture_) < 0) return unit;
    // Drains until the encoder has no more output, joining the packets into one unit.
    while (avcodec_receive_packet(context_, packet_) == 0) {
        unit.insert(unit.end(), packet_->data, packet_->data + packet_->size);
        av_packet_unref(packet_);
    }
    return unit;
}

}  // namespace crest::sender
