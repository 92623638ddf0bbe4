#pragma once
// Rectangles as the tools keep them: left, top, right, bottom, with right and
// bottom one past the last pixel.

#include <QRect>

namespace kitbag {

struct Rect4 {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect4&) const = default;
};

inline QRect ToQRect(const Rect4& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect4 FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

// True when left < x < right and top < y < bottom: the border is outside.
inline bool IsPointInside(int x, int y, int left, int top, int right, int bottom) {
    return left < x && x < right && top < y && y < bottom;
}

}  // namespace kitbag
