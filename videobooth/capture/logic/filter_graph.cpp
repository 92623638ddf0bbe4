#include "dorided/filter_graph.h"

#include <cstdio>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace crest::booth {
namespace {

struct InOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

}  // namespace

int FilterGraph::InitFilterGraph(const std::string& description, const FilterInput& input) {
    ready_ = false;
    source_ = sink_ = nullptr;
    graph_.reset();
    if (description.empty()) return -1;
    graph_.reset(avfilter_graph_alloc());
    InOutPtr outputs(avfilter_inout_alloc());
    InOutPtr inputs(avfilter_inout_alloc());
    if (!graph_ || !outputs || !inputs) return AVERROR(ENOMEM);

    char args[512];
    std::snprintf(args, sizeof args,
                  "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", input.width,
                  input.height, static_cast<int>(input.format), input.time_base.num,
                  input.time_base.den, input.sample_aspect.num, input.sample_aspect.den);
    int r = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", args,
                                         nullptr, graph_.get());
    if (r < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Cannot create buffer source\n");
        return r;
    }
    r = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr,
                                     nullptr, graph_.get());
    if (r < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Cannot create buffer sink\n");
        return r;
    }
    const enum AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
    r = av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
    if (r < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Cannot set output pixel format\n");
        return r;
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    outputs->pad_idx = 0;
    outputs->next = nullptr;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    inputs->pad_idx = 0;
    inputs->next = nullptr;
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    r = avfilter_graph_parse_ptr(graph_.get(), description.c_str(), &in, &out, nullptr);
    avfilter_inout_free(&in);
    avfilter_inout_free(&out);
    if (r >= 0) r = avfilter_graph_config(graph_.get(), nullptr);
    ready_ = r >= 0;
    return r;
}

int FilterGraph::Push(AVFrame* picture) {
    if (!ready_) return AVERROR(EINVAL);
    return av_buffersrc_add_frame_flags(source_, picture, AV_BUFFERSRC_FLAG_KEEP_REF);
}

int FilterGraph::Pull(AVFrame* picture) {
    if (!ready_) return AVERROR(EINVAL);
    return av_buffersink_get_frame_flags(sink_, picture, 0);
}

}  // namespace crest::booth
