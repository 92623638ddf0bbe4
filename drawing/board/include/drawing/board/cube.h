#pragma once
// A cube in oblique projection over its front face.

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CCube : public CEntity {
  public:
    // The depth factor: cos(45) with the argument taken in radians.
    static constexpr float kDepth = 0.525321989f;

    CCube();
    // The front face spans the two points, normalised.
    CCube(Point a, Point b);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void InitDefaults() override;
    int GetType() const override { return kTypeCube; }
    void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) override;
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CCube"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void Rescale() override;
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    Point m_pt1;
    Point m_pt2;
};

}  // namespace crest::ink
