#include "dorided/frame_rotation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/common.h>
}

namespace crest::booth {
namespace {

// Where destination line j of a turned plane starts in the source, and how
// far the source moves for each step along that line.
struct Walk {
    const std::uint8_t* (*start)(const std::uint8_t* src, std::ptrdiff_t pitch, int w, int h,
                                 int j);
    std::ptrdiff_t (*step)(std::ptrdiff_t pitch);
};

// Copies one turned plane in tiles of `tile` lines and columns, so the
// source lines a tile reads across stay in the cache while it is written.
void TurnPlane(const Walk& walk, const std::uint8_t* src, int srcPitch, int w, int h,
               std::uint8_t* dst, int dstW, int dstH, int tile) {
    const int kTile = tile;
    const std::ptrdiff_t pitch = srcPitch;
    const std::ptrdiff_t step = walk.step(pitch);
    for (int j0 = 0; j0 < dstH; j0 += kTile) {
        const int j1 = std::min(j0 + kTile, dstH);
        for (int i0 = 0; i0 < dstW; i0 += kTile) {
            const int i1 = std::min(i0 + kTile, dstW);
            for (int j = j0; j < j1; ++j) {
                const std::uint8_t* s = walk.start(src, pitch, w, h, j) + i0 * step;
                std::uint8_t* d = dst + static_cast<std::ptrdiff_t>(j) * dstW;
                for (int i = i0; i < i1; ++i, s += step) d[i] = *s;
            }
        }
    }
}

void Turn(const AVFrame& s, AVFrame& d, bool swapSides, const Walk& walk) {
    const int w = s.width, h = s.height;
    d.width = swapSides ? h : w;
    d.height = swapSides ? w : h;
    d.format = s.format;
    d.pts = s.pts;
    d.linesize[0] = d.width;
    d.linesize[1] = d.linesize[2] = AV_CEIL_RSHIFT(d.width, 1);
    // A half turn reads lines whole; quarter turns read across lines, in tiles.
    const int tile = swapSides ? 64 : std::max(d.width, 1);
    TurnPlane(walk, s.data[0], s.linesize[0], w, h, d.data[0], d.width, d.height, tile);
    const int cw = AV_CEIL_RSHIFT(w, 1), ch = AV_CEIL_RSHIFT(h, 1);
    for (int p = 1; p <= 2; ++p)
        TurnPlane(walk, s.data[p], s.linesize[p], cw, ch, d.data[p], d.linesize[p],
                  swapSides ? cw : ch, tile);
}

}  // namespace

// Destination line j is source column j read from the bottom line up.
void RotateFrame90(const AVFrame& source, AVFrame& destination) {
    static constexpr Walk walk{[](const std::uint8_t* s, std::ptrdiff_t pitch, int, int h, int j) {
                                   return s + (h - 1) * pitch + j;
                               },
                               [](std::ptrdiff_t pitch) { return -pitch; }};
    Turn(source, destination, true, walk);
}

// Destination line j is source line H - 1 - j read from right to left.
void RotateFrame180(const AVFrame& source, AVFrame& destination) {
    static constexpr Walk walk{[](const std::uint8_t* s, std::ptrdiff_t pitch, int w, int h,
                                  int j) { return s + (h - 1 - j) * pitch + (w - 1); },
                               [](std::ptrdiff_t) -> std::ptrdiff_t { return -1; }};
    Turn(source, destination, false, walk);
}

// Destination line j is source column W - 1 - j read from the top line down.
void RotateFrame270(const AVFrame& source, AVFrame& destination) {
    static constexpr Walk walk{
        [](const std::uint8_t* s, std::ptrdiff_t, int w, int, int j) { return s + (w - 1 - j); },
        [](std::ptrdiff_t pitch) { return pitch; }};
    Turn(source, destination, true, walk);
}

}  // namespace crest::booth
