#pragma once
// A picture placed on the board from a file or the clipboard.

#include <memory>
#include <string>

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"
#include "drawing/board/wb_viewer.h"

namespace crest::ink {

class CImageEntity : public CEntity {
  public:
    CImageEntity();
    CImageEntity(Point first, Point second, IDrawBoard* board);

    // The box, then the picture as a file image (int32 byte count, bytes).
    // A picture that cannot be decoded leaves the holder empty.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void InitDefaults() override;
    int GetType() const override { return kTypeImage; }
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CImageEntity"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    // Loads the picture; the box takes its natural size from the first corner.
    bool LoadImage(const std::string& path);

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    Point m_pt1;
    Point m_pt2;
    Point m_ptSaved1;
    Point m_ptSaved2;
    std::unique_ptr<CWBViewer> m_pViewer;
    std::string m_strPath;
};

}  // namespace crest::ink
