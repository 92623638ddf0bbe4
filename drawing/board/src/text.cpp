/*
 * A text box on the board: two corner points, a string, a font and a box size on top of what
 * CEntity keeps. The saving and loading overloads mirror each other field for field, so they must
 * change together. A drag replaces the corners and has the board repaint where the box was and
 * where it ends up.
 */
#include "drawing/board/text.h"

#include <utility>

#include "drawing/board/archive.h"

namespace crest::ink {

CText::CText() { CText::InitDefaults(); }

CText::CText(Point first, Point second, std::string text) {
    // Has to run first, since it zeroes the corners and box size that are set next.
    CText::InitDefaults();
    m_pt1 = first;
    m_pt2 = second;
    m_strText = std::move(text);
    m_szBox = {second.x - first.x, second.y - first.y};
    m_tracker.m_rect = BoardBounds();
}

void CText::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeRectangle;
    m_pt1 = m_pt2 = {};
    m_szBox = {};
    m_lf = LogFont{};
}

void CText::SetLogFont(const LogFont& lf) {
    m_lf = lf;
    // A name of kFaceSize characters or more is cut to kFaceSize - 1, so the stored one stays
    // shorter than kFaceSize.
    if (m_lf.lfFaceName.size() >= LogFont::kFaceSize)
        m_lf.lfFaceName.resize(LogFont::kFaceSize - 1);
}

void CText::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    ar.WriteString(m_strText);
    ar.WriteI32(m_szBox.cx), ar.WriteI32(m_szBox.cy);
    ar.WriteU8(m_lf.lfCharSet);
    ar.WriteU8(m_lf.lfClipPrecision);
    ar.WriteI32(m_lf.lfEscapement);
    ar.WriteI32(m_lf.lfHeight);
    ar.WriteU8(m_lf.lfItalic);
    ar.WriteI32(m_lf.lfOrientation);
    ar.WriteU8(m_lf.lfOutPrecision);
    ar.WriteU8(m_lf.lfPitchAndFamily);
    ar.WriteU8(m_lf.lfQuality);
    ar.WriteU8(m_lf.lfStrikeOut);
    ar.WriteU8(m_lf.lfUnderline);
    ar.WriteI32(m_lf.lfWeight);
    ar.WriteI32(m_lf.lfWidth);
    CEntity::Serialize(ar);
}

void CText::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    m_strText = ar.ReadString();
    m_szBox.cx = ar.ReadI32(), m_szBox.cy = ar.ReadI32();
    // The record carries no lfFaceName, so after this reset a loaded text has LogFont's default
    // face, not one left from before.
    m_lf = LogFont{};
    m_lf.lfCharSet = ar.ReadU8();
    m_lf.lfClipPrecision = ar.ReadU8();
    m_lf.lfEscapement = ar.ReadI32();
    m_lf.lfHeight = ar.ReadI32();
    m_lf.lfItalic = ar.ReadU8();
    m_lf.lfOrientation = ar.ReadI32();
    m_lf.lfOutPrecision = ar.ReadU8();
    m_lf.lfPitchAndFamily = ar.ReadU8();
    m_lf.lfQuality = ar.ReadU8();
    m_lf.lfStrikeOut = ar.ReadU8();
    m_lf.lfUnderline = ar.ReadU8();
    m_lf.lfWeight = ar.ReadI32();
    m_lf.lfWidth = ar.ReadI32();
    m_tracker.m_rect = BoardBounds();
    CEntity::Serialize(ar);
}

void CText::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    // Taking the origin away makes the box relative to it: with an origin of (100, 50), a left
    // edge at 130 becomes 30.
    const Rect oldBox = r.before.Offset(Point{} - r.origin);
    board.Invalidate(&oldBox, true);
    TakeTrackerCorners(r, m_pt1, m_pt2);
    KeepInside(m_pt1, m_pt2);
    // Read only after KeepInside, so the repaint covers the corners as finally kept.
    const Rect newBox = BoardBounds().Offset(Point{} - r.origin);
    board.Invalidate(&newBox, true);
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
