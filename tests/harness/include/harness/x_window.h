#pragma once
// A plain X window of the test's own, and grabs of what any window of an X
// server shows (library crest_xwindow). Kept apart from the tests so that
// X11's macros meet no other header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace crest::harness {

struct Grab {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class TestXWindow {
  public:
    // Opens `display` and maps a black window of the given size; ok() tells.
    TestXWindow(const std::string& display, int width, int height);
    ~TestXWindow();

    bool ok() const { return id_ != 0; }
    std::uint64_t id() const { return id_; }
    Grab Capture() const;

  private:
    void* display_ = nullptr;
    std::uint64_t id_ = 0;
    int width_;
    int height_;
};

// Grabs `width` x `height` pixels of any window of `display` (its own
// connection); an empty grab when the window cannot be read.
Grab CaptureXWindow(const std::string& display, std::uint64_t id, int width, int height);

// Writes a grab as a PNG file.
bool SavePng(const Grab& grab, const std::string& path);

}  // namespace crest::harness
