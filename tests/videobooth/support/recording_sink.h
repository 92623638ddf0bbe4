#pragma once
// A frame sink that records what the camera pipeline hands it: each sink's
// Init and Destroy, and every picture (its time stamp, size, mean luma and a
// copy of the last one). Render can be held at a gate to stop the decoding
// thread where a test wants it.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "dorided/frame_sink.h"

namespace crest::booth::testing {

// A planar YUV 4:2:0 picture copied out of a frame.
struct Picture {
    int width = 0;
    int height = 0;
    std::int64_t pts = 0;
    std::vector<std::uint8_t> y, u, v;  // packed planes
    double MeanLuma() const;
    // The colour at (x, y), 0xRRGGBB.
    std::uint32_t RgbAt(int x, int yPos) const;
};
Picture CopyPicture(const AVFrame& frame);

struct SinkRecord {
    int width = 0, height = 0;  // of Init
    int destroys = 0;
};

class RecordingSinks {
  public:
    // The factory the pipeline makes its sinks with.
    FrameSinkFactory Factory();

    int SinkCount() const;
    std::vector<SinkRecord> Sinks() const;
    int Rendered() const;
    std::vector<std::int64_t> Stamps() const;
    std::vector<double> MeanLumas() const;
    // The first and the last picture rendered (empty before any).
    Picture First() const;
    Picture Last() const;
    // Waits until `count` pictures were rendered; false after `timeout`.
    bool WaitRendered(int count, std::chrono::milliseconds timeout = std::chrono::seconds(20));

    // While closed, Render waits at the gate (after counting its picture).
    void CloseGate();
    void OpenGate();

  private:
    class Sink;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SinkRecord> sinks_;
    std::vector<std::int64_t> stamps_;
    std::vector<double> lumas_;
    Picture first_, last_;
    bool gateClosed_ = false;
};

}  // namespace crest::booth::testing
