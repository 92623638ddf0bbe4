#include "dorided/frame_rotation.h"

#include <cstdint>

extern "C" {
#include <libavutil/common.h>
}

namespace crest::booth {
namespace {

// Copies one plane of w x h, turned; the destination plane is packed.
template <class Map>
void TurnPlane(const std::uint8_t* src, int srcPitch, int w, int h, std::uint8_t* dst, int dstW,
               int dstH, Map sourceOf) {
    for (int j = 0; j < dstH; ++j) {
        std::uint8_t* line = dst + static_cast<std::ptrdiff_t>(j) * dstW;
        for (int i = 0; i < dstW; ++i) {
            const auto [x, y] = sourceOf(i, j, w, h);
            line[i] = src[static_cast<std::ptrdiff_t>(y) * srcPitch + x];
        }
    }
}

template <class Map>
void Turn(const AVFrame& s, AVFrame& d, bool swapSides, Map sourceOf) {
    const int w = s.width, h = s.height;
    d.width = swapSides ? h : w;
    d.height = swapSides ? w : h;
    d.format = s.format;
    d.pts = s.pts;
    d.linesize[0] = d.width;
    d.linesize[1] = d.linesize[2] = AV_CEIL_RSHIFT(d.width, 1);
    TurnPlane(s.data[0], s.linesize[0], w, h, d.data[0], d.width, d.height, sourceOf);
    const int cw = AV_CEIL_RSHIFT(w, 1), ch = AV_CEIL_RSHIFT(h, 1);
    for (int p = 1; p <= 2; ++p)
        TurnPlane(s.data[p], s.linesize[p], cw, ch, d.data[p], d.linesize[p], swapSides ? cw : ch,
                  sourceOf);
}

struct Point {
    int x, y;
};

}  // namespace

// Destination line j is source column j read from the bottom line up.
void RotateFrame90(const AVFrame& source, AVFrame& destination) {
    Turn(source, destination, true, [](int i, int j, int, int h) { return Point{j, h - 1 - i}; });
}

// Destination line j is source line H - 1 - j read from right to left.
void RotateFrame180(const AVFrame& source, AVFrame& destination) {
    Turn(source, destination, false, [](int i, int j, int w, int h) {
        return Point{w - 1 - i, h - 1 - j};
    });
}

// Destination line j is source column W - 1 - j read from the top line down.
void RotateFrame270(const AVFrame& source, AVFrame& destination) {
    Turn(source, destination, true, [](int i, int j, int w, int) { return Point{w - 1 - j, i}; });
}

}  // namespace crest::booth
