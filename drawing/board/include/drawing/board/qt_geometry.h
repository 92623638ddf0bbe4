#pragma once
// The board's points and rectangles to and from Qt's, at the edge where a
// widget's input or painting meets the board's own types.

#include <QPoint>
#include <QRect>

#include "drawing/board/geometry.h"

namespace crest::ink {

inline Point FromQPoint(QPoint p) { return {p.x(), p.y()}; }

// The rectangle as it stands (not normalised): x, y, width, height.
inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace crest::ink
