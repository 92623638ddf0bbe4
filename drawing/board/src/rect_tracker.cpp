/*
 * Moves and resizes a rectangle with the pointer. Track asks HitTest what was pressed, then hands
 * the board a callback that runs DragStep on the pointer position and stores the outcome in
 * m_rect. HitTest, TrueRect and HandleRect share HandleSize, so the outer bounds and the handles
 * agree. m_rect may be stored inside out: the hit geometry uses its normalised form, while
 * DragStep works on the stored edges.
 */
#include "drawing/board/rect_tracker.h"

#include <cstdlib>

#include "drawing/board/board.h"

namespace crest::ink {

// Without resize handles the size is held to half the shorter side: size 8 on a 10 by 40 rectangle
// gives 5.
int RectTracker::HandleSize() const {
    int size = m_nHandleSize;
    if (!HasResizeHandles()) {
        const int shorter = std::min(std::abs(m_rect.Width()), std::abs(m_rect.Height()));
        if (size * 2 > shorter) size = shorter / 2;
    }
    return size;
}

// One less than the handle size, because handles overlap the border by a pixel: with size 6 and a
// left edge at 100, the handle spans 95 to 101 and this rectangle starts at 95.
Rect RectTracker::TrueRect() const { return m_rect.Normalized().Inflated(HandleSize() - 1); }

Rect RectTracker::HandleRect(int handle) const {
    const Rect r = m_rect.Normalized();
    const int hs = HandleSize();
    // Handles sit outside the rectangle, overlapping its border by one pixel.
    const int xl = r.left - hs + 1, xr = r.right - 1, xm = (r.left + r.right) / 2 - hs / 2;
    const int yt = r.top - hs + 1, yb = r.bottom - 1, ym = (r.top + r.bottom) / 2 - hs / 2;
    int x = xm, y = ym;
    switch (handle) {
        case kHitTopLeft:
            x = xl, y = yt;
            break;
        case kHitTopRight:
            x = xr, y = yt;
            break;
        case kHitBottomRight:
            x = xr, y = yb;
            break;
        case kHitBottomLeft:
            x = xl, y = yb;
            break;
        case kHitTop:
            y = yt;
            break;
        case kHitRight:
            x = xr;
            break;
        case kHitBottom:
            y = yb;
            break;
        case kHitLeft:
            x = xl;
            break;
        default:
            break;
    }
    return {x, y, x + hs, y + hs};
}

// The loop needs the hit codes from kHitTopLeft to kHitLeft to be consecutive. Where handles
// overlap on a small rectangle, the lower code wins.
int RectTracker::HitTest(Point p) const {
    if (!TrueRect().Contains(p)) return kHitNothing;
    if (HasResizeHandles()) {
        for (int h = kHitTopLeft; h <= kHitLeft; ++h)
            if (HandleRect(h).Contains(p)) return h;
    }
    return kHitMiddle;
}

Rect RectTracker::DragStep(const Rect& from, int hit, Point start, Point p, bool invert) {
    // Every moved edge becomes p minus the start point's offset from that edge.
    auto follow = [](std::int32_t edge, int s, int q) { return q - (s - edge); };
    Rect r = from;
    if (hit == kHitMiddle) {
        r.left = follow(from.left, start.x, p.x), r.right = follow(from.right, start.x, p.x);
        r.top = follow(from.top, start.y, p.y), r.bottom = follow(from.bottom, start.y, p.y);
        return r;
    }
    const bool left = hit == kHitTopLeft || hit == kHitBottomLeft || hit == kHitLeft;
    const bool right = hit == kHitTopRight || hit == kHitBottomRight || hit == kHitRight;
    const bool top = hit == kHitTopLeft || hit == kHitTopRight || hit == kHitTop;
    const bool bottom = hit == kHitBottomLeft || hit == kHitBottomRight || hit == kHitBottom;
    // A handle drags an edge of the normalised rectangle; on a rectangle
    // stored inside out that is the other stored edge.
    const bool flipX = from.left > from.right, flipY = from.top > from.bottom;
    // With left stored as 200 and right as 100, the left handle sits at 100, so dragging it moves
    // r.right.
    const bool moveLeft = left != flipX, moveTop = top != flipY;
    if (left || right) {
        if (moveLeft)
            r.left = follow(from.left, start.x, p.x);
        else
            r.right = follow(from.right, start.x, p.x);
    }
    if (top || bottom) {
        if (moveTop)
            r.top = follow(from.top, start.y, p.y);
        else
            r.bottom = follow(from.bottom, start.y, p.y);
    }
    // The orientation of from is the reference: dragging the right edge of 100..200 to 80 leaves
    // 100..100, and a rectangle stored reversed stays reversed or collapses to zero width.
    if (!invert) {
        // Never inside out: the moved edge stops at the other one.
        if ((left || right) && ((from.left <= from.right) != (r.left <= r.right))) {
            if (moveLeft)
                r.left = r.right;
            else
                r.right = r.left;
        }
        if ((top || bottom) && ((from.top <= from.bottom) != (r.top <= r.bottom))) {
            if (moveTop)
                r.top = r.bottom;
            else
                r.bottom = r.top;
        }
    }
    return r;
}

bool RectTracker::Track(IDrawBoard& board, Point start, bool allowInvert) {
    const int hit = HitTest(start);
    if (hit == kHitNothing) return false;
    // Steps are computed from this copy, not from the last m_rect, so an edge stopped at its
    // opposite comes free again when the pointer returns. It also restores the rectangle if
    // tracking is broken off.
    const Rect before = m_rect;
    const bool released =
        board.TrackPointer([&](Point p) { m_rect = DragStep(before, hit, start, p, allowInvert); });
    if (!released) {
        m_rect = before;
        return false;
    }
    // A press and release without net movement reports false, like a cancelled drag.
    return !(m_rect == before);
}

}  // namespace crest::ink
