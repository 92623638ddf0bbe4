#pragma once
// Pens, brushes and fonts: what a device context selects before it draws.

#include <QBrush>
#include <QFont>
#include <QPen>
#include <string>

#include "platform/gfx/colour.h"

namespace crest::gfx {

enum class PenStyle { kSolid, kDash, kDot, kDashDot, kNull };
enum class PenCap { kRound, kFlat, kSquare };

struct Pen {
    PenStyle style = PenStyle::kSolid;
    int width = 1;
    ColorRef colour = Rgb(0, 0, 0);
    int alpha = 255;  // 0..255
    PenCap cap = PenCap::kRound;

    static Pen Solid(int width, ColorRef colour, int alpha = 255) {
        return Pen{PenStyle::kSolid, width, colour, alpha, PenCap::kRound};
    }
    static Pen Null() { return Pen{PenStyle::kNull, 0, 0, 0, PenCap::kRound}; }
    QPen ToQPen() const;
};

struct Brush {
    bool null = false;
    ColorRef colour = Rgb(255, 255, 255);
    int alpha = 255;

    static Brush Solid(ColorRef colour, int alpha = 255) { return Brush{false, colour, alpha}; }
    static Brush Null() { return Brush{true, 0, 0}; }
    QBrush ToQBrush() const;
};

struct Font {
    std::string family = "Microsoft YaHei";  // falls back to a CJK face when missing
    int pixelSize = 12;  // the character height in pixels (a negative LOGFONT height)
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QFont ToQFont() const;
};

// The face to use for Chinese text: the installed WenQuanYi Micro Hei when
// present, else the system's default sans face.
QString CjkFallbackFamily();

}  // namespace crest::gfx
