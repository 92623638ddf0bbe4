/*
 * Each deleter hands its object to the matching FFmpeg release function, so a unique_ptr frees it
 * on every way out of a scope.
 */
#pragma once
// Owning pointers for FFmpeg objects.

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace crest::media {

// FFmpeg's release functions take the pointer's address in order to null it; here that clears only
// the deleter's own copy.
struct AvPacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct AvFrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct AvCodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
// Closes the input as well as freeing the context, so it suits demuxing contexts, not output ones.
struct AvInputDeleter {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
// Freeing a graph also frees the filter contexts in it, so raw pointers to them end with it.
struct AvFilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};

using AvPacketPtr = std::unique_ptr<AVPacket, AvPacketDeleter>;
using AvFramePtr = std::unique_ptr<AVFrame, AvFrameDeleter>;
using AvCodecContextPtr = std::unique_ptr<AVCodecContext, AvCodecContextDeleter>;
using AvInputPtr = std::unique_ptr<AVFormatContext, AvInputDeleter>;
using AvFilterGraphPtr = std::unique_ptr<AVFilterGraph, AvFilterGraphDeleter>;

}  // namespace crest::media
