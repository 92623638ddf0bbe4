#pragma once
// A solid block that the board's step-save lays under a group of strokes.
// It is never hit, paints in every drawing mode and marks a block for undo.

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CFill : public CEntity {
  public:
    // The colour a block read from a document gets (the file does not carry it).
    static constexpr ColorRef kDefaultBlockColour = 0xFFFFFF;

    CFill();
    CFill(Point first, Point second, Point ignored, IDrawBoard* board);

    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    void SetFillColor(ColorRef c) override { m_crFill = c; }
    void InitDefaults() override;
    int GetType() const override { return kTypeFill; }
    void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) override;
    std::string_view ClassName() const override { return "CFill"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }
    void SetBlockColor(ColorRef c) { m_crBlock = c; }

    Rect BoardBounds() const override { return Rect::FromPoints(m_pt1, m_pt2); }
    void Rescale() override;

    Point m_pt1;
    Point m_pt2;
    ColorRef m_crBlock = kDefaultBlockColour;
};

}  // namespace crest::ink
