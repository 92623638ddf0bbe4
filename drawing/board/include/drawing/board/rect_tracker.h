#pragma once
// The rectangle tracker every entity carries: its bounds as last drawn, its
// selection handles, and the drag that moves or resizes it.

#include <cstdint>

#include "drawing/board/geometry.h"

namespace crest::ink {

class IDrawBoard;

class RectTracker {
  public:
    enum StyleBits : std::uint32_t { kHatchedBorder = 4, kResizeOutside = 16 };
    enum Hit : int {
        kHitNothing = -1,
        kHitTopLeft = 0,
        kHitTopRight = 1,
        kHitBottomRight = 2,
        kHitBottomLeft = 3,
        kHitTop = 4,
        kHitRight = 5,
        kHitBottom = 6,
        kHitLeft = 7,
        kHitMiddle = 8,
    };

    Rect m_rect{0, 0, 10, 10};
    std::uint32_t m_nStyle = kHatchedBorder | kResizeOutside;
    int m_nHandleSize = 4;

    bool HasResizeHandles() const { return (m_nStyle & kResizeOutside) != 0; }
    // The handle size in use: without resize handles at most half the
    // rectangle's shorter side.
    int HandleSize() const;
    // The rectangle normalised and enlarged by the handle size less one.
    Rect TrueRect() const;
    // A handle of the resize style, Hit::kHitMiddle inside, -1 outside.
    int HitTest(Point p) const;
    // The square of one handle (kHitTopLeft .. kHitLeft).
    Rect HandleRect(int handle) const;

    // The rectangle after the pointer went from `start` to `p` while dragging
    // `hit` of `from`; with invert false it is never turned inside out.
    static Rect DragStep(const Rect& from, int hit, Point start, Point p, bool invert);

    // Tracks a drag started at `start` through the board's modal pointer loop.
    // Answers true when the final rectangle differs from the starting one; a
    // cancelled drag restores the starting rectangle.
    bool Track(IDrawBoard& board, Point start, bool allowInvert);
};

}  // namespace crest::ink
