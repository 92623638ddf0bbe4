#pragma once
// A freehand stroke made with the pen tools or fed point by point.

#include <vector>

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CLineEx : public CEntity {
  public:
    CLineEx();
    CLineEx(const std::vector<Point>& points, IDrawBoard* board);

    // Points are stored from the last to the first and read back in file order.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void SetFillColor(ColorRef c) override { m_crColor = c; }
    void InitDefaults() override;
    int GetType() const override { return kTypeLine; }
    void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) override;
    // The trace line Draw writes for a drawing mode.
    static void TraceDraw(int drawMode);
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    // Tests pt - (5, 5) against the tracker rectangle.
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CLineEx"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void Rescale() override;
    void AfterRefresh() override { RecomputeBounds(); }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    // Box from the points; tracker rectangle = box widened to 20 x 20 at least.
    void RecomputeBounds();

    Point m_pt1;  // top-left of the box
    Point m_pt2;  // bottom-right of the box
    std::vector<Point> m_points;
};

}  // namespace crest::ink
