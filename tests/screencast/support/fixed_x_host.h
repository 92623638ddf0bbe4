#pragma once
// The host of a plain X window of a test's own (or a bench's): the window
// drawn into, a client size fixed when made, no repaint of its own, and a
// count of the senders it was told have gone.

#include <atomic>
#include <cstdint>

#include "screencast/host_window.h"

namespace crest::cast::testing {

class FixedXHost : public HostWindow {
  public:
    FixedXHost(std::uint64_t window, int width, int height)
        : window_(window), width_(width), height_(height) {}
    std::uint64_t NativeId() const override { return window_; }
    bool ClientSize(int& width, int& height) const override {
        width = width_;
        height = height_;
        return true;
    }
    void Repaint() override {}
    void SenderGone() override { ++gone; }

    std::atomic<int> gone{0};

  private:
    const std::uint64_t window_;
    const int width_;
    const int height_;
};

}  // namespace crest::cast::testing
