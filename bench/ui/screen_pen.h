#pragma once
// A pen on an X screen, from outside: the pointer moved and its button held
// through XTest, and rows of the root window read back, so that the time
// from a pen motion to its ink on the screen can be taken. Xlib stays in
// the source file.

#include <cstdint>
#include <string>
#include <vector>

namespace crest::bench {

class ScreenPen {
  public:
    // Opens `display`; ok() is false (and error() says why) without the
    // display or its XTest extension.
    explicit ScreenPen(const std::string& display);
    ~ScreenPen();
    ScreenPen(const ScreenPen&) = delete;
    ScreenPen& operator=(const ScreenPen&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& error() const { return error_; }

    // Each sent at once (flushed, not waited for).
    void MoveTo(int x, int y);
    void Press();
    void Release();

    // The pixels (0xRRGGBB) of the root window's row `y` from `x`, `width`
    // of them; empty when the read failed.
    std::vector<std::uint32_t> Row(int x, int y, int width);

  private:
    void* display_ = nullptr;
    std::string error_;
};

}  // namespace crest::bench
