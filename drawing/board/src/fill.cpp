/*
 * Keeps a block by two corner points and hands painting to RunRefresh whatever the mode. Both
 * Serialize overloads must keep the same order, corners first and the CEntity part last.
 */
#include "drawing/board/fill.h"

#include "drawing/board/archive.h"
#include "drawing/board/entity_modes.h"

namespace crest::ink {

CFill::CFill() { CFill::InitDefaults(); }

CFill::CFill(Point first, Point second, Point, IDrawBoard* board) {
    CFill::InitDefaults();
    m_pt1 = first;
    m_pt2 = second;
    m_pBoard = board;
    m_tracker.m_rect = BoardBounds();
}

void CFill::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeFill;
    m_pt1 = m_pt2 = {};
}

void CFill::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    CEntity::Serialize(ar);
}

void CFill::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    // The writer puts no colour between the corners and the base part, so a loaded block starts
    // from the default, not from what the object held before.
    m_crBlock = kDefaultBlockColour;
    CEntity::Serialize(ar);
}

// A block has no separate dmNormal or dmSelected: it paints in every mode.
void CFill::Draw(IDrawBoard* board, gfx::Canvas* dc, int) { RunRefresh(*this, board, dc); }

void CFill::Rescale() {
    // Scaled in place, so a second call works on the result of the first.
    m_pt1 = {ScaleCoord(m_pt1.x, m_fScaleX), ScaleCoord(m_pt1.y, m_fScaleY)};
    m_pt2 = {ScaleCoord(m_pt2.x, m_fScaleX), ScaleCoord(m_pt2.y, m_fScaleY)};
}

}  // namespace crest::ink
