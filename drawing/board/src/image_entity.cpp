/*
 * Places a picture between two corner points and carries its file bytes through the archive. The
 * viewer holds the picture, while the entity holds the corners and a saved copy of them. Loading a
 * file and finishing a drag set both pairs; ReDraw moves just the working pair, so the saved one
 * still tells where the picture stood before the shift.
 */
#include "drawing/board/image_entity.h"

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {

CImageEntity::CImageEntity() { CImageEntity::InitDefaults(); }

CImageEntity::CImageEntity(Point first, Point second, IDrawBoard* board) {
    CImageEntity::InitDefaults();
    m_pt1 = m_ptSaved1 = first;
    m_pt2 = m_ptSaved2 = second;
    m_pBoard = board;
    m_tracker.m_rect = BoardBounds();
}

void CImageEntity::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeImage;
    m_pt1 = m_pt2 = m_ptSaved1 = m_ptSaved2 = {};
    m_pViewer = std::make_unique<CWBViewer>();
}

bool CImageEntity::LoadImage(const std::string& path) {
    const bool ok = m_pViewer->Load(path);
    const Size px = m_pViewer->GetImageSize();
    // The box takes the picture's pixel size: a first corner of (10, 20) and a 300 by 200 picture
    // give a second corner of (310, 220).
    m_pt2 = m_pt1 + Point{px.cx, px.cy};
    m_ptSaved1 = m_pt1;
    m_ptSaved2 = m_pt2;
    m_strPath = path;
    return ok;
}

void CImageEntity::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    const std::vector<std::uint8_t> bytes = m_pViewer->FileImage();
    ar.WriteI32(static_cast<std::int32_t>(bytes.size()));
    ar.WriteBytes(bytes.data(), bytes.size());
    CEntity::Serialize(ar);
}

void CImageEntity::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    m_tracker.m_rect = BoardBounds();
    std::vector<std::uint8_t> bytes = ar.ReadByteVector(ar.ReadBoundedCount(1));
    if (!bytes.empty()) {
        QImage picture;
        // Bytes that do not decode leave the viewer as it was. The block has been read in full by
        // then, so the base part is still read from its own place.
        if (gfx::DecodeImage(bytes.data(), bytes.size(), &picture))
            m_pViewer->SetPicture(std::move(picture), std::move(bytes));
    }
    CEntity::Serialize(ar);
}

void CImageEntity::ReDraw(IDrawBoard*, int dx, int dy) {
    DebugTrace("CImageEntity:ReDraw...\n");
    m_pt1 = m_pt1 + Point{dx, dy};
    m_pt2 = m_pt2 + Point{dx, dy};
}

bool CImageEntity::Pick(Point pt) {
    DebugTrace("CImageEntity::Pick.......\n");
    return PickTracker(pt);
}

void CImageEntity::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    TakeTrackerCorners(r, m_pt1, m_pt2);
    KeepInside(m_pt1, m_pt2);
    // Saved after KeepInside, so its corrections are in both pairs.
    m_ptSaved1 = m_pt1;
    m_ptSaved2 = m_pt2;
    board.Invalidate(nullptr, true);
}

}  // namespace crest::ink
