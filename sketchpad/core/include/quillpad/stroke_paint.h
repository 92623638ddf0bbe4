#pragma once
// How a stored stroke repaints (the record rules), where its painting can
// reach, and a fingerprint of its contents.

#include <QRect>
#include <QRectF>
#include <QRegion>
#include <cstdint>
#include <string>

#include "quillpad/stroke.h"

class QPainter;
class QPen;

namespace quillpad {

// Paints one stored stroke the way it was drawn: an eraser stroke makes its
// pixels transparent, a pen or highlighter stroke blends over what lies
// below. With `clip` the painter's clip is that region, and the pieces of an
// opaque line that cannot reach it are not drawn (each is its own line, so
// the pixels inside are the same).
void PaintRecord(QPainter& p, const StrokeRecord& r, const QRegion* clip = nullptr);

// Every pixel PaintRecord can change lies inside; empty for a record that
// paints nothing.
QRect RecordArea(const StrokeRecord& r);

// A 64-bit fingerprint of everything a record holds, and the fingerprint of
// a list from the one of the list without its last record.
std::uint64_t Fingerprint(const StrokeRecord& r);
std::uint64_t ChainFingerprint(std::uint64_t before, std::uint64_t record);

// The box of two corners; an empty side counts as one pixel.
QRectF BoxOf(int x1, int y1, int x2, int y2);
// The outline of a "Rectangle" or an "Ellipse" in `box`; nothing for
// another shape.
void DrawShapeOutline(QPainter& p, const std::string& shape, const QRectF& box);

// A pen of this colour and width; round ends (and joins) or the flat default.
QPen PenOf(Argb colour, int width, bool round);

// The area a segment of a pen this wide can touch, antialiased edges included.
QRect SegmentArea(QPoint a, QPoint b, int width);

}  // namespace quillpad
