/*
 * Keeps a polygon as a list of board points, collected one at a time until g_nPolygonSides is
 * reached. The tracker rectangle is worked out from the points when the last one is added and when
 * an archive is read. Moving, dragging and rescaling change each point in place.
 */
#include "drawing/board/polygons.h"

#include <algorithm>

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/entity_globals.h"

namespace crest::ink {

CPolygons::CPolygons() { CEntity::InitDefaults(); }

bool CPolygons::AddVertex(Point p, int dx, int dy) {
    if (m_vertices.size() > static_cast<std::size_t>(std::max(g_nPolygonSides, 0))) return true;
    m_vertices.push_back(p + Point{dx, dy});
    // True tells the caller the polygon has its sides: with 3 sides the third call sets the
    // tracker and returns true. A negative side count is taken as 0.
    if (m_vertices.size() < static_cast<std::size_t>(std::max(g_nPolygonSides, 0))) return false;
    m_tracker.m_rect = BoardBounds();
    return true;
}

Rect CPolygons::BoardBounds() const {
    if (m_vertices.empty()) return {};
    // Starting from the first point, not from 0,0, keeps the origin out of the box.
    Rect r = Rect::FromPoints(m_vertices.front(), m_vertices.front());
    for (const Point& p : m_vertices) {
        r.left = std::min(r.left, p.x), r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x), r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void CPolygons::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(static_cast<std::int32_t>(m_vertices.size()));
    for (const Point& p : m_vertices) {
        ar.WriteI32(p.x);
        ar.WriteI32(p.y);
    }
    CEntity::Serialize(ar);
}

void CPolygons::Serialize(ArchiveReader& ar) {
    // A point takes 8 bytes in the archive: two 32-bit values, x before y, as the writer puts
    // them.
    const std::size_t n = ar.ReadBoundedCount(8);
    m_vertices.clear();
    m_vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t x = ar.ReadI32();
        m_vertices.push_back({x, ar.ReadI32()});
    }
    m_tracker.m_rect = BoardBounds();
    CEntity::Serialize(ar);
}

void CPolygons::Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) {
    DebugTrace("CPolygons::Draw()....\n");
    CEntity::Draw(board, dc, drawMode);
}

void CPolygons::ReDraw(IDrawBoard*, int dx, int dy) {
    for (Point& p : m_vertices) p = p + Point{dx, dy};
}

bool CPolygons::Pick(Point pt) {
    DebugTrace("CPolygons::Pick.......\n");
    return PickTracker(pt);
}

void CPolygons::Rescale() {
    for (Point& p : m_vertices) p = {ScaleCoord(p.x, m_fScaleX), ScaleCoord(p.y, m_fScaleY)};
}

void CPolygons::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    for (Point& p : m_vertices) p = p + r.delta;
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
