/*
 * Implements the mark entity: its defaults, its archive form, picking and dragging. The position
 * and size describe it, and the tracker holds the frame used to pick and drag it.
 */
#include "drawing/board/check.h"

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CCheck::CCheck() { CCheck::InitDefaults(); }

CCheck::CCheck(Point topLeft, int mark, IDrawBoard* board) {
    CCheck::InitDefaults();
    m_ptPos = topLeft;
    m_nMark = mark;
    m_pBoard = board;
    // Comes last because the bounds should reflect the position just set.
    m_tracker.m_rect = BoardBounds();
}

void CCheck::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeLine;
    m_ptPos = {};
    m_nSize = 20;
    m_tracker.m_nStyle = RectTracker::kHatchedBorder;
}

// The reader below takes the fields in exactly this order, the base class last; change both
// together.
void CCheck::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_ptPos.x), ar.WriteI32(m_ptPos.y);
    ar.WriteI32(m_nSize);
    ar.WriteI32(m_nMark);
    CEntity::Serialize(ar);
}

void CCheck::Serialize(ArchiveReader& ar) {
    m_ptPos.x = ar.ReadI32(), m_ptPos.y = ar.ReadI32();
    m_nSize = ar.ReadI32();
    m_nMark = ar.ReadI32();
    CEntity::Serialize(ar);
}

bool CCheck::Pick(Point pt) {
    DebugTrace("CCheck::Pick.......\n");
    return PickTracker(pt);
}

void CCheck::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    board.Invalidate(&r.beforeTrue, true);
    // Only the position follows the drag; m_nSize stays. The old and the new frame are both
    // invalidated, so no trace is left behind.
    m_ptPos = r.after.TopLeft();
    const Rect now = m_tracker.TrueRect();
    board.Invalidate(&now, true);
}

}  // namespace crest::ink
