#pragma once
// A picture's number drawn into the picture itself, so that a grab of the
// screen tells which picture is shown: a row of square cells at the top
// left corner, first the number's bits and then the same bits inverted (a
// picture half drawn, or a grab between two pictures, reads as no number).

#include <functional>

extern "C" {
#include <libavutil/frame.h>
}

namespace cast_bench {

inline constexpr int kNumberBits = 12;
inline constexpr int kNumberCell = 32;  // pixels a side
inline constexpr int kNumberWidth = 2 * kNumberBits * kNumberCell;

// Draws `number` (below 2^kNumberBits) into a planar YUV 4:2:0 picture.
void DrawPictureNumber(AVFrame& picture, int number);

// Reads the number from the brightness (0 to 255) along the row through the
// cells' middles, from the code's first pixel on; -1 when there is none.
int ReadPictureNumber(const std::function<int(int x)>& brightness);

}  // namespace cast_bench
