#pragma once
// The host of the screen-cast benches on a real X server: a full-screen X
// window of a private Xvfb that the receiver draws into.

#include <atomic>
#include <cstdint>

#include "screencast/host_window.h"

namespace cast_bench {

inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

class ScreenHost : public crest::cast::HostWindow {
  public:
    explicit ScreenHost(std::uint64_t window) : window_(window) {}
    std::uint64_t NativeId() const override { return window_; }
    bool ClientSize(int& width, int& height) const override {
        width = kScreenWidth;
        height = kScreenHeight;
        return true;
    }
    void Repaint() override {}
    void SenderGone() override { ++gone; }

    std::atomic<int> gone{0};

  private:
    std::uint64_t window_;
};

}  // namespace cast_bench
