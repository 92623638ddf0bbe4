/*
 * A board entity defined by two corner points and a rounding size; its board bounds are worked out
 * from the points at each call, so they follow any change to either.
 */
#pragma once
// A rectangle, with rounded corners when the rounding size is not (0, 0).

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CRectangle : public CEntity {
  public:
    CRectangle();
    CRectangle(Point first, Point second, Point rounding, IDrawBoard* board);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void SetFillColor(ColorRef c) override { m_crFill = c; }
    void InitDefaults() override;
    int GetType() const override { return kTypeRectangle; }
    void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) override;
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CRectangle"; }
    // Here *this has static type CRectangle, which selects the visitor's overload for rectangles.
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void Rescale() override;
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    // A size held in a Point, so an offset that moves m_pt1 and m_pt2 does not apply to it.
    Point m_ptCorner;  // width and height of the rounding ellipse
    Point m_pt1;
    Point m_pt2;
};

}  // namespace crest::ink
