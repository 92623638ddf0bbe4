/*
 * Supplies what the drawing classes share: default attributes, their serialised form, dispatch of
 * a draw mode to its handler, and helpers for picking and dragging. Draw leaves the work to the
 * handler, which calls back into the entity for bounds and drag results. Pick stores the point
 * that a later drag starts from.
 */
#include "drawing/board/entity.h"

#include <algorithm>

#include "drawing/board/archive.h"
#include "drawing/board/entity_modes.h"

namespace crest::ink {

CEntity::CEntity() { CEntity::InitDefaults(); }

void CEntity::InitDefaults() {
    m_bErased = 0;
    m_nClearStep = 0;
    m_crColor = 0;
    m_nReserved = 0;
    m_nWidth = 1;
    m_crFill = 0xFFFFFF;
    m_nId = 0;
    m_tracker.m_nStyle = RectTracker::kHatchedBorder | RectTracker::kResizeOutside;
}

// Derived classes write their geometry around this block, so a change of order or width here
// breaks every entity in a saved file.
void CEntity::Serialize(ArchiveWriter& ar) const {
    ar.WriteU32(m_crColor);
    ar.WriteI32(m_nReserved);
    ar.WriteI32(m_nWidth);
    ar.WriteI32(m_bErased);
    ar.WriteI32(m_nClearStep);
    ar.WriteI32(m_bMaskPen);
}

void CEntity::Serialize(ArchiveReader& ar) {
    m_crColor = ar.ReadU32();
    m_nReserved = ar.ReadI32();
    m_nWidth = ar.ReadI32();
    m_bErased = ar.ReadI32();
    m_nClearStep = ar.ReadI32();
    m_bMaskPen = ar.ReadI32();
}

void CEntity::Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) {
    // An unknown mode has no handler and draws nothing.
    if (const DrawModeHandler* handler = HandlerForMode(drawMode)) handler->Run(*this, board, dc);
}

// Shifts both corners together, so the size is kept while the shape stays reachable. With w = 800,
// a first.x of 900 moves both by -120 to 780; a second.x of 5 moves both by 15.
void CEntity::KeepInside(Point& first, Point& second) const {
    if (m_pBoard == nullptr) return;
    const Size content = m_pBoard->ContentSize(), client = m_pBoard->ClientSize();
    const int w = std::max(content.cx, client.cx), h = std::max(content.cy, client.cy);
    auto shift = [&](int dx, int dy) {
        first = first + Point{dx, dy};
        second = second + Point{dx, dy};
    };
    if (first.x >= w - 20) shift(w - 20 - first.x, 0);
    if (first.y >= h - 20) shift(0, h - 20 - first.y);
    if (second.x <= 20) shift(20 - second.x, 0);
    if (second.y <= 20) shift(0, 20 - second.y);
}

bool CEntity::PickTracker(Point pt) {
    // Stored even on a miss; SelectedMode starts its drag here.
    m_ptPick = pt;
    return m_tracker.HitTest(pt) != RectTracker::kHitNothing;
}

void CEntity::TakeTrackerCorners(const DragResult& r, Point& first, Point& second) {
    // Adds the same origin as r.delta does, so the new corners agree with the recorded move.
    first = r.after.TopLeft() + r.origin;
    second = r.after.BottomRight() + r.origin;
}

}  // namespace crest::ink
