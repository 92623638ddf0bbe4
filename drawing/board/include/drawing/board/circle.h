#pragma once
// An ellipse inscribed in a box. Centre and radius are carried and stored as
// they are; the board's ellipses leave them zero.

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CCircle : public CEntity {
  public:
    CCircle();
    CCircle(Point first, Point second, IDrawBoard* board);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void SetFillColor(ColorRef c) override { m_crFill = c; }
    void InitDefaults() override;
    int GetType() const override { return kTypeCircle; }
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    void SetHoverCursor() override;
    std::string_view ClassName() const override { return "CCircle"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void Rescale() override;
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    Point m_ptCenter;
    double m_dRadius = 0.0;
    Point m_pt1;
    Point m_pt2;
};

}  // namespace crest::ink
