#pragma once
// An FFmpeg filter graph from a buffer source "in" through a description to
// a buffer sink "out" that gives planar YUV 4:2:0.

#include <string>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

#include "platform/media/av_ptr.h"

namespace crest::booth {

struct FilterInput {
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    AVRational time_base{1, 1};
    AVRational sample_aspect{0, 1};
};

class FilterGraph {
  public:
    // Builds the graph anew; 0, or a negative FFmpeg error (-1 for an empty
    // description). The failing step is logged through FFmpeg's log.
    int InitFilterGraph(const std::string& description, const FilterInput& input);
    bool ready() const { return ready_; }
    // Pushes a picture in (its references are kept by the caller).
    int Push(AVFrame* picture);
    // Pulls a filtered picture; AVERROR(EAGAIN) when none is waiting.
    int Pull(AVFrame* picture);

  private:
    media::AvFilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;  // belongs to graph_
    AVFilterContext* sink_ = nullptr;    // belongs to graph_
    bool ready_ = false;
};

}  // namespace crest::booth
