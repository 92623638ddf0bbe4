#pragma once
// COLORREF-like colours: 0x00BBGGRR, red in the low byte.

#include <QColor>
#include <cstdint>

namespace crest::gfx {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int GetRValue(ColorRef c) { return static_cast<int>(c & 0xff); }
constexpr int GetGValue(ColorRef c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int GetBValue(ColorRef c) { return static_cast<int>((c >> 16) & 0xff); }

// The colour as Qt sees it, with an alpha of 0..255.
inline QColor ToQColor(ColorRef c, int alpha = 255) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c), alpha);
}
inline ColorRef FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

// A skin colour 0xAARRGGBB ("#FF333333") as Qt sees it.
inline QColor FromArgb(std::uint32_t argb) {
    return QColor((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff);
}

}  // namespace crest::gfx
