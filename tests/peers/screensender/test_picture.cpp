/*
 * Paints a caller-allocated frame from a picture index and a pattern number alone, so the same
 * arguments give the same pixels. For the flat patterns, DrawTestPicture takes four colours from
 * PatternColours, converts them with ToYuv, fills the luma and chroma planes, and lastly paints
 * the square over the luma. Pattern 2 leaves early and is drawn wholly by DrawBusyPicture.
 */
#include "test_picture.h"

#include <algorithm>

namespace crest::sender {
namespace {

struct Yuv {
    std::uint8_t y, u, v;
};

Yuv ToYuv(Rgb c) {
    // BT.601 limited range, as the decoder's pictures are shown.
    const double r = c.r, g = c.g, b = c.b;
    // Adding 0.5 before the cast rounds to nearest, and the limits keep the cast within a byte.
    // Red gives y = 16 + 65.535 = 81.535, stored as 82.
    auto clamp = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
    };
    return {clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b),
            clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b),
            clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b)};
}

}  // namespace

std::array<Rgb, 4> PatternColours(int pattern) {
    if (pattern == 1) return {{{255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 128, 128}}};
    return {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
}

namespace {

// Pattern 2: a busy texture that scrolls, so every picture costs the encoder
// and decoder about what a real screen with moving content costs.
void DrawBusyPicture(AVFrame& frame, int index) {
    for (int y = 0; y < frame.height; ++y) {
        std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            unsigned v = static_cast<unsigned>((x + index * 4) * 2654435761u) ^
                         static_cast<unsigned>(y * 40503u);
            // The ramp gives at most 127 and the top five bits of v at most 31 * 4 = 124, so the
            // sum peaks at 251 and never wraps.
            row[x] = static_cast<std::uint8_t>(((x + y + index * 3) & 0xff) / 2 + (v >> 27) * 4);
        }
    }
    for (int p = 1; p <= 2; ++p) {
        for (int y = 0; y < frame.height / 2; ++y) {
            std::uint8_t* row = frame.data[p] + static_cast<std::ptrdiff_t>(y) * frame.linesize[p];
            for (int x = 0; x < frame.width / 2; ++x)
                row[x] = static_cast<std::uint8_t>(128 + ((x * p + y + index) & 63) - 32);
        }
    }
}

}  // namespace

void DrawTestPicture(AVFrame& frame, int index, int pattern) {
    if (pattern == 2) {
        DrawBusyPicture(frame, index);
        return;
    }
    const auto colours = PatternColours(pattern);
    const int w = frame.width;
    const int h = frame.height;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < w; ++x) {
            // The index follows the order of PatternColours: add 2 for the lower half, 1 for the
            // right half. At 640x480, pixel (400, 100) gives 1, top right.
            int q = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
            row[x] = ToYuv(colours[q]).y;
        }
    }
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* u = frame.data[1] + static_cast<std::ptrdiff_t>(y) * frame.linesize[1];
        std::uint8_t* v = frame.data[2] + static_cast<std::ptrdiff_t>(y) * frame.linesize[2];
        for (int x = 0; x < w / 2; ++x) {
            // Chroma planes have half the width and height, so their middle lies at a quarter of
            // the luma size.
            int q = (y >= h / 4 ? 2 : 0) + (x >= w / 4 ? 1 : 0);
            Yuv c = ToYuv(colours[q]);
            u[x] = c.u;
            v[x] = c.v;
        }
    }
    // The moving square: 16x16 luma, along the top edge.
    const int size = 16;
    // At least 1, since a frame no wider than the square would otherwise make the modulo below
    // divide by zero.
    const int span = std::max(1, w - size);
    // Eight pixels per picture, then round again: at width 640 the span is 624, so index 78 is
    // back at 0.
    const int x0 = (index * 8) % span;
    for (int y = 0; y < std::min(size, h); ++y) {
        std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = x0; x < x0 + size && x < w; ++x) row[x] = 235;
    }
}

}  // namespace crest::sender
