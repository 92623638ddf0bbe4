/*
 * Keeps a cube as the two corners of its front face; the painter derives the depth edges from
 * them. Moving, rescaling and dragging therefore change only these two points.
 */
#include "drawing/board/cube.h"

#include <algorithm>

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CCube::CCube() { CCube::InitDefaults(); }

// Sorts the corners, so a drag from (90, 10) to (20, 60) stores (20, 10) and (90, 60).
CCube::CCube(Point a, Point b) {
    CCube::InitDefaults();
    m_pt1 = {std::min(a.x, b.x), std::min(a.y, b.y)};
    m_pt2 = {std::max(a.x, b.x), std::max(a.y, b.y)};
    m_tracker.m_rect = BoardBounds();
}

void CCube::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeCube;
    m_pt1 = m_pt2 = {};
}

// Corners go before the base fields, and the reader below relies on that order.
void CCube::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    CEntity::Serialize(ar);
}

void CCube::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    CEntity::Serialize(ar);
}

void CCube::Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) {
    DebugTrace("CRectangle::Draw()....\n");
    CEntity::Draw(board, dc, drawMode);
}

void CCube::ReDraw(IDrawBoard*, int dx, int dy) {
    m_pt1 = m_pt1 + Point{dx, dy};
    m_pt2 = m_pt2 + Point{dx, dy};
}

bool CCube::Pick(Point pt) {
    DebugTrace("CRectangle::Pick.......\n");
    return PickTracker(pt);
}

void CCube::Rescale() {
    m_pt1 = {ScaleCoord(m_pt1.x, m_fScaleX), ScaleCoord(m_pt1.y, m_fScaleY)};
    m_pt2 = {ScaleCoord(m_pt2.x, m_fScaleX), ScaleCoord(m_pt2.y, m_fScaleY)};
}

void CCube::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    TakeTrackerCorners(r, m_pt1, m_pt2);
    // Needs the new corners, so it follows TakeTrackerCorners and may shift both.
    KeepInside(m_pt1, m_pt2);
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
