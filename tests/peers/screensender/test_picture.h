#pragma once
// The sender's test picture in planar YUV 4:2:0: four flat quadrants (top
// left, top right, bottom left, bottom right) and a small square that moves
// along the top edge so that consecutive pictures differ.

#include <array>
#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

namespace crest::sender {

struct Rgb {
    std::uint8_t r, g, b;
};

// Quadrant colours of each pattern; pattern 1 tells a second sender apart;
// pattern 2 is a busy scrolling texture instead (for measurements).
std::array<Rgb, 4> PatternColours(int pattern);

// Fills `frame` (YUV420P, width and height set, buffers allocated).
void DrawTestPicture(AVFrame& frame, int index, int pattern);

}  // namespace crest::sender
