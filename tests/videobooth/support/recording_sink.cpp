/*
 * Gathers what a camera pipeline does with its frame sinks into one record that a test can read
 * while the decoding thread writes. Factory adds a SinkRecord and hands out a Sink holding its
 * index; Init, Render and Destroy then write through the owner under its mutex. Render wakes
 * WaitRendered first and then stops at the gate if it is closed. The readers return copies, so a
 * test holds no reference into the guarded state. The owner has to outlive its factory and sinks,
 * which refer back to it.
 */
#include "recording_sink.h"

#include <algorithm>
#include <numeric>

extern "C" {
#include <libavutil/common.h>
}

namespace crest::booth::testing {

double Picture::MeanLuma() const {
    if (y.empty()) return 0;
    return std::accumulate(y.begin(), y.end(), 0.0) / static_cast<double>(y.size());
}

// Converts limited-range YUV, where black is Y 16 and neutral chroma is 128. With neutral chroma,
// Y 16 gives 0x000000, and Y 235 gives 1.164 * 219 = 254.9, cut to 254 in each channel. The point
// has to lie inside the picture, as the planes are indexed unchecked.
std::uint32_t Picture::RgbAt(int x, int yPos) const {
    const int cw = AV_CEIL_RSHIFT(width, 1);
    const double Y = y[static_cast<std::size_t>(yPos) * width + x];
    const std::size_t c = static_cast<std::size_t>(yPos / 2) * cw + x / 2;
    const double U = u[c] - 128.0, V = v[c] - 128.0;
    auto clamp = [](double d) { return static_cast<std::uint32_t>(std::clamp(d, 0.0, 255.0)); };
    const double yy = 1.164 * (Y - 16);
    return clamp(yy + 1.596 * V) << 16 | clamp(yy - 0.392 * U - 0.813 * V) << 8 |
           clamp(yy + 2.017 * U);
}

Picture CopyPicture(const AVFrame& frame) {
    Picture p;
    p.width = frame.width;
    p.height = frame.height;
    p.pts = frame.pts;
    auto plane = [&](int index, int w, int h, std::vector<std::uint8_t>& out) {
        out.resize(static_cast<std::size_t>(w) * h);
        // Rows are copied singly because linesize can be wider than the picture, while the copy is
        // packed without padding.
        for (int row = 0; row < h; ++row)
            std::copy_n(
                frame.data[index] + static_cast<std::ptrdiff_t>(row) * frame.linesize[index], w,
                out.begin() + static_cast<std::ptrdiff_t>(row) * w);
    };
    plane(0, frame.width, frame.height, p.y);
    plane(1, AV_CEIL_RSHIFT(frame.width, 1), AV_CEIL_RSHIFT(frame.height, 1), p.u);
    plane(2, AV_CEIL_RSHIFT(frame.width, 1), AV_CEIL_RSHIFT(frame.height, 1), p.v);
    return p;
}

class RecordingSinks::Sink : public FrameSink {
  public:
    Sink(RecordingSinks& owner, std::size_t index) : owner_(owner), index_(index) {}
    int Init(win::Hwnd, int width, int height) override {
        std::lock_guard lock(owner_.mutex_);
        owner_.sinks_[index_].width = width;
        owner_.sinks_[index_].height = height;
        return 0;
    }
    int Render(const AVFrame& picture) override {
        // Copied before the lock is taken, so readers are not held up by the pixel work.
        Picture copy = CopyPicture(picture);
        std::unique_lock lock(owner_.mutex_);
        owner_.stamps_.push_back(picture.pts);
        owner_.lumas_.push_back(copy.MeanLuma());
        if (owner_.stamps_.size() == 1) owner_.first_ = copy;
        owner_.last_ = std::move(copy);
        owner_.changed_.notify_all();
        // The wait gives up the mutex, so a test can still read the counts and call OpenGate while
        // this thread is held.
        owner_.changed_.wait(lock, [&] { return !owner_.gateClosed_; });
        return 0;
    }
    int Destroy() override {
        std::lock_guard lock(owner_.mutex_);
        ++owner_.sinks_[index_].destroys;
        return 0;
    }

  private:
    RecordingSinks& owner_;
    const std::size_t index_;
};

FrameSinkFactory RecordingSinks::Factory() {
    return [this]() -> std::unique_ptr<FrameSink> {
        std::lock_guard lock(mutex_);
        sinks_.emplace_back();
        // The index stays good when a later emplace_back moves the vector's elements; a pointer
        // into it would not.
        return std::make_unique<Sink>(*this, sinks_.size() - 1);
    };
}

int RecordingSinks::SinkCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(sinks_.size());
}

std::vector<SinkRecord> RecordingSinks::Sinks() const {
    std::lock_guard lock(mutex_);
    return sinks_;
}

int RecordingSinks::Rendered() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(stamps_.size());
}

std::vector<std::int64_t> RecordingSinks::Stamps() const {
    std::lock_guard lock(mutex_);
    return stamps_;
}

std::vector<double> RecordingSinks::MeanLumas() const {
    std::lock_guard lock(mutex_);
    return lumas_;
}

Picture RecordingSinks::First() const {
    std::lock_guard lock(mutex_);
    return first_;
}

Picture RecordingSinks::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

bool RecordingSinks::WaitRendered(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return static_cast<int>(stamps_.size()) >= count; });
}

void RecordingSinks::CloseGate() {
    std::lock_guard lock(mutex_);
    gateClosed_ = true;
}

void RecordingSinks::OpenGate() {
    {
        std::lock_guard lock(mutex_);
        gateClosed_ = false;
    }
    changed_.notify_all();
}

}  // namespace crest::booth::testing
