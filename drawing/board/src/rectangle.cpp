/*
 * Keeps a rectangle as two corner points plus a corner rounding, and covers its storage, movement,
 * scaling and dragging. Defaults, stored data and drawing shared with other shapes are passed on
 * to CEntity.
 */
#include "drawing/board/rectangle.h"

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CRectangle::CRectangle() {
    CRectangle::InitDefaults();
    // Set here because the InitDefaults below does not touch the rounding.
    m_ptCorner = {};
}

CRectangle::CRectangle(Point first, Point second, Point rounding, IDrawBoard* board) {
    CRectangle::InitDefaults();
    m_pt1 = first;
    m_pt2 = second;
    m_ptCorner = rounding;
    m_pBoard = board;
    // BoardBounds is asked last, after the points and the board are stored.
    m_tracker.m_rect = BoardBounds();
}

void CRectangle::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeRectangle;
    m_pt1 = m_pt2 = {};
}

// The reader below takes these six integers in the same order, ahead of the CEntity data; changing
// one side alone misreads stored shapes.
void CRectangle::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    ar.WriteI32(m_ptCorner.x), ar.WriteI32(m_ptCorner.y);
    CEntity::Serialize(ar);
}

void CRectangle::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    m_ptCorner.x = ar.ReadI32(), m_ptCorner.y = ar.ReadI32();
    CEntity::Serialize(ar);
}

void CRectangle::Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) {
    DebugTrace("CRectangle::Draw()....\n");
    CEntity::Draw(board, dc, drawMode);
}

// Paints nothing: it shifts both corners, so (10, 10) with dx 5 and dy 0 becomes (15, 10).
void CRectangle::ReDraw(IDrawBoard*, int dx, int dy) {
    DebugTrace("CRectangle:ReDraw...\n");
    m_pt1 = m_pt1 + Point{dx, dy};
    m_pt2 = m_pt2 + Point{dx, dy};
}

bool CRectangle::Pick(Point pt) {
    DebugTrace("CRectangle::Pick.......\n");
    return PickTracker(pt);
}

void CRectangle::Rescale() {
    m_pt1 = {ScaleCoord(m_pt1.x, m_fScaleX), ScaleCoord(m_pt1.y, m_fScaleY)};
    m_pt2 = {ScaleCoord(m_pt2.x, m_fScaleX), ScaleCoord(m_pt2.y, m_fScaleY)};
}

// The redraw is requested only after the new corners have been taken over and passed through
// KeepInside.
void CRectangle::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    TakeTrackerCorners(r, m_pt1, m_pt2);
    KeepInside(m_pt1, m_pt2);
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
