/*
 * Implements an ellipse held by two opposite corners, m_pt1 and m_pt2. Moving, rescaling and
 * dragging all change these corners, while the tracker handles picking.
 */
#include "drawing/board/circle.h"

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CCircle::CCircle() { CCircle::InitDefaults(); }

CCircle::CCircle(Point first, Point second, IDrawBoard* board) {
    CCircle::InitDefaults();
    m_pt1 = first;
    m_pt2 = second;
    m_pBoard = board;
    // Taken after the corners are set, so the tracker does not start from the zeros of
    // InitDefaults.
    m_tracker.m_rect = BoardBounds();
}

void CCircle::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeCircle;
    m_ptCenter = m_pt1 = m_pt2 = {};
    m_dRadius = 0.0;
}

// Centre and radius are stored too, although the shape follows from the corners. The reader
// expects this same order, so a field cannot be left out on one side.
void CCircle::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_ptCenter.x), ar.WriteI32(m_ptCenter.y);
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    ar.WriteF64(m_dRadius);
    CEntity::Serialize(ar);
}

void CCircle::Serialize(ArchiveReader& ar) {
    m_ptCenter.x = ar.ReadI32(), m_ptCenter.y = ar.ReadI32();
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    m_dRadius = ar.ReadF64();
    CEntity::Serialize(ar);
}

// Paints nothing: it shifts both corners by (dx, dy), which keeps the size.
void CCircle::ReDraw(IDrawBoard*, int dx, int dy) {
    DebugTrace("CCircle:ReDraw...\n");
    m_pt1 = m_pt1 + Point{dx, dy};
    m_pt2 = m_pt2 + Point{dx, dy};
}

bool CCircle::Pick(Point pt) {
    DebugTrace("CCircle::Pick.......\n");
    return PickTracker(pt);
}

void CCircle::SetHoverCursor() {
    // A circle may have no board, as the temporary one in DrawEllipseShape.
    if (m_pBoard != nullptr) m_pBoard->SetCursorResource(kCircleHoverCursor);
}

void CCircle::Rescale() {
    m_pt1 = {ScaleCoord(m_pt1.x, m_fScaleX), ScaleCoord(m_pt1.y, m_fScaleY)};
    m_pt2 = {ScaleCoord(m_pt2.x, m_fScaleX), ScaleCoord(m_pt2.y, m_fScaleY)};
}

void CCircle::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    TakeTrackerCorners(r, m_pt1, m_pt2);
    // Runs after the tracker's corners are taken over, so it has the last word on where they end
    // up.
    KeepInside(m_pt1, m_pt2);
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
