#pragma once
// A straight line made with the line tool.

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CLine : public CEntity {
  public:
    // Direction kinds, fixed at construction.
    enum Kind : std::int32_t {
        kNone = 0,
        kHorizontal = 1,
        kVertical = 2,
        kFalling = 3,
        kRising = 4
    };

    CLine();
    CLine(Point first, Point second, IDrawBoard* board);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void SetFillColor(ColorRef c) override { m_crColor = c; }
    void InitDefaults() override;
    int GetType() const override { return kTypeLine; }
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CLine"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    Rect BoardBounds() const override { return KindRect(m_pt1, m_pt2); }
    Rect NormalBounds(Point origin) const override {
        return KindRect(m_pt1 - origin, m_pt2 - origin);
    }
    Rect TrackBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    // The tracker rectangle of the ends by kind: widened by 2 on each side
    // across a horizontal or vertical line.
    Rect KindRect(Point a, Point b) const;

    std::int32_t m_nKind = kNone;
    Point m_pt1;
    Point m_pt2;
};

}  // namespace crest::ink
