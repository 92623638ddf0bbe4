#pragma once
// Quarter turns of planar YUV 4:2:0 pictures by copying bytes. The source is
// read through its line lengths; the destination's planes are packed (each
// line as long as the destination is wide), and the turn sets its width and
// height.

extern "C" {
#include <libavutil/frame.h>
}

namespace crest::booth {

// Clockwise: the destination is H wide and W high.
void RotateFrame90(const AVFrame& source, AVFrame& destination);
void RotateFrame180(const AVFrame& source, AVFrame& destination);
// Counter-clockwise: the destination is H wide and W high.
void RotateFrame270(const AVFrame& source, AVFrame& destination);

}  // namespace crest::booth
