#pragma once
// What the sketchpad draws and keeps: colours, tool modes, shapes, one step
// of the stroke under way, and the strokes it stores to repaint from.

#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

namespace quillpad {

// A colour with its alpha in the top byte: 0xAARRGGBB.
using Argb = std::uint32_t;

constexpr Argb MakeArgb(int alpha, int red, int green, int blue) {
    return (static_cast<Argb>(alpha & 0xff) << 24) | (static_cast<Argb>(red & 0xff) << 16) |
           (static_cast<Argb>(green & 0xff) << 8) | static_cast<Argb>(blue & 0xff);
}
constexpr int AlphaOf(Argb c) { return static_cast<int>(c >> 24); }
constexpr int RedOf(Argb c) { return static_cast<int>((c >> 16) & 0xff); }
constexpr int GreenOf(Argb c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int BlueOf(Argb c) { return static_cast<int>(c & 0xff); }

inline constexpr int kOpaqueAlpha = 255;
inline constexpr int kHighlighterAlpha = 100;

enum ToolMode : std::int32_t { kToolPen = 1, kToolEraser = 2 };

// The eraser: a transparent pen this wide, whatever the pen's width.
inline constexpr int kEraserWidth = 50;
// Half the side of the square around a point that HasInkNear looks at, and
// of the eraser cursor.
inline constexpr int kEraserReach = 25;

// Shapes the canvas knows; any other name draws nothing.
inline constexpr const char* kShapeLine = "Line";  // freehand
inline constexpr const char* kShapeRectangle = "Rectangle";
inline constexpr const char* kShapeEllipse = "Ellipse";

// One stored stroke.
struct StrokeRecord {
    Argb colour = 0;  // alpha 255 pen, 100 highlighter, 0 eraser
    std::int32_t width = 0;
    // Shapes: the first corner and the release point. Lines: the last point
    // before the release, and the release point.
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string shape;
    std::vector<QPoint> points;  // the freehand points in order ("Line")

    bool IsEraser() const { return AlphaOf(colour) == 0; }
    bool operator==(const StrokeRecord&) const = default;
};

// What AddStroke stores: the pen as the stroke was drawn and its tool mode.
struct StrokeInput {
    Argb colour = 0;
    std::int32_t width = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string shape;
    std::int32_t toolMode = kToolPen;
    std::vector<QPoint> points;
};

// One step of the stroke under way.
struct DrawRequest {
    Argb colour = 0;
    std::int32_t width = 0;
    std::int32_t toolMode = kToolPen;
    std::string shape;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace quillpad
