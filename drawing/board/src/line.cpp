/*
 * Holds a straight segment by its end points and a kind that tells which way it runs. The
 * constructor derives the kind and the tracker rectangle from the points, and KindRect later picks
 * the rectangle's shape by that kind. The archive stores the kind ahead of the points, and loading
 * takes it as stored.
 */
#include "drawing/board/line.h"

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CLine::CLine() { CLine::InitDefaults(); }

CLine::CLine(Point first, Point second, IDrawBoard* board) {
    CLine::InitDefaults();
    m_pt1 = first;
    m_pt2 = second;
    m_pBoard = board;
    // Tested first, so two equal points count as vertical. The 2 added on each side gives the
    // rectangle some width: x = 50 spans 48 to 52.
    if (first.x == second.x) {
        m_nKind = kVertical;
        m_tracker.m_rect = {first.x - 2, first.y, second.x + 2, second.y};
    } else if (first.y == second.y) {
        m_nKind = kHorizontal;
        m_tracker.m_rect = {first.x, first.y - 2, second.x, second.y + 2};
    } else {
        // The kind does not depend on which end comes first: (10, 10) to (50, 40) is falling in
        // both directions, and (10, 40) to (50, 10) is rising in both.
        if (first.y > second.y)
            m_nKind = first.x > second.x ? kFalling : kRising;
        else
            m_nKind = first.x < second.x ? kFalling : kRising;
        m_tracker.m_rect = Rect::FromPoints(first, second);
    }
}

void CLine::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeLine;
    m_pt1 = m_pt2 = {};
    m_nKind = kNone;
}

Rect CLine::KindRect(Point a, Point b) const {
    switch (m_nKind) {
        case kHorizontal:
            return {a.x, a.y - 2, b.x, b.y + 2};
        case kVertical:
            return {a.x - 2, a.y, b.x + 2, b.y};
        case kRising:
            // The x values are swapped, which suits a as the upper right end: a = (50, 10) and b =
            // (10, 40) give left 10, top 10, right 50, bottom 40.
            return {b.x, a.y, a.x, b.y};
        default:
            return Rect::FromPoints(a, b);
    }
}

void CLine::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_nKind);
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    CEntity::Serialize(ar);
}

void CLine::Serialize(ArchiveReader& ar) {
    m_nKind = ar.ReadI32();
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    CEntity::Serialize(ar);
}

void CLine::ReDraw(IDrawBoard*, int dx, int dy) {
    DebugTrace("CLine:ReDraw...\n");
    m_pt1 = m_pt1 + Point{dx, dy};
    m_pt2 = m_pt2 + Point{dx, dy};
}

bool CLine::Pick(Point pt) {
    DebugTrace("CLine::Pick.......\n");
    return PickTracker(pt);
}

void CLine::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    TakeTrackerCorners(r, m_pt1, m_pt2);
    KeepInside(m_pt1, m_pt2);
    // The rectangle from before the drag, moved back by the origin: a left of 120 with an origin x
    // of 100 becomes 20.
    const Rect old = r.beforeTrue.Offset(Point{} - r.origin);
    board.Invalidate(&old, true);
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
