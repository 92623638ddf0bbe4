#pragma once
// A polygon whose corners the teacher clicks one by one.

#include <vector>

#include "drawing/board/entity.h"
#include "drawing/board/entity_visitor.h"

namespace crest::ink {

class CPolygons : public CEntity {
  public:
    CPolygons();

    // Reading leaves g_nPolygonSides alone; the document sets it once the
    // whole file has been read.
    void Serialize(ArchiveWriter& ar) const override;
    void Serialize(ArchiveReader& ar) override;
    int GetType() const override { return kTypePolygon; }
    void Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) override;
    void ReDraw(IDrawBoard* board, int dx, int dy) override;
    bool Pick(Point pt) override;
    std::string_view ClassName() const override { return "CPolygons"; }
    void Accept(EntityVisitor& v) override { v.Visit(*this); }

    // Adds the click p + (dx, dy); answers true once the polygon has
    // g_nPolygonSides corners (and for every later call, which adds nothing
    // once there are more corners than that).
    bool AddVertex(Point p, int dx, int dy);

    Rect BoardBounds() const override;
    void Rescale() override;
    std::uint32_t MoveNotice() const override { return UM_DRAW_DONE; }
    void ApplyDrag(IDrawBoard& board, const DragResult& r) override;

    std::vector<Point> m_vertices;
};

}  // namespace crest::ink
