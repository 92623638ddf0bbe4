#pragma once
// The tools' rectangles to and from Qt's, at the edge where a window's
// controls are placed and read.

#include <QRect>

#include "kitbag/geometry.h"

namespace kitbag {

inline QRect ToQRect(const Rect4& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect4 FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

}  // namespace kitbag
