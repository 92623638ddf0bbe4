/*
 * Keeps a stroke as a list of points, with the corners as their bounding box and a tracker
 * rectangle grown from it. RecomputeBounds derives both from the points. ReDraw and Rescale change
 * the points alone, so corners and tracker keep their old values until it runs again, whereas
 * ApplyDrag moves points and corners by the same delta.
 */
#include "drawing/board/line_ex.h"

#include <algorithm>

#include "drawing/board/archive.h"
#include "drawing/board/debug_trace.h"

namespace crest::ink {

CLineEx::CLineEx() { CLineEx::InitDefaults(); }

CLineEx::CLineEx(const std::vector<Point>& points, IDrawBoard* board) {
    CLineEx::InitDefaults();
    m_pBoard = board;
    m_points = points;
    RecomputeBounds();
}

void CLineEx::InitDefaults() {
    CEntity::InitDefaults();
    m_nType = kTypeLine;
    m_pt1 = m_pt2 = {};
    m_tracker.m_nStyle &= ~RectTracker::kResizeOutside;
}

void CLineEx::RecomputeBounds() {
    // With no points the corners and tracker stay as they are; front() below needs at least one.
    if (m_points.empty()) return;
    // Four running bounds in plain locals, which the compiler keeps in
    // vector registers: a refresh pass walks every point of every stroke.
    std::int32_t x0 = m_points.front().x, x1 = x0, y0 = m_points.front().y, y1 = y0;
    for (const Point& p : m_points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    m_pt1 = {x0, y0};
    m_pt2 = {x1, y1};
    Rect r = Rect::FromPoints(m_pt1, m_pt2);
    // Widens a thin stroke to exactly 20, with the odd unit going right: a width of 7 lacks 13, so
    // 6 go left and 7 go right. The height is treated alike, and the corners keep the true bounds.
    if (const int w = r.Width(); w < 20) {
        r.left -= (20 - w) / 2;
        r.right += (20 - w) - (20 - w) / 2;
    }
    if (const int h = r.Height(); h < 20) {
        r.top -= (20 - h) / 2;
        r.bottom += (20 - h) - (20 - h) / 2;
    }
    m_tracker.m_rect = r;
}

void CLineEx::Serialize(ArchiveWriter& ar) const {
    ar.WriteI32(m_pt1.x), ar.WriteI32(m_pt1.y);
    ar.WriteI32(m_pt2.x), ar.WriteI32(m_pt2.y);
    ar.WriteI32(static_cast<std::int32_t>(m_points.size()));
    // Written last point first, while the reader appends in stream order, so a stroke saved as A,
    // B, C comes back as C, B, A.
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        ar.WriteI32(it->x);
        ar.WriteI32(it->y);
    }
    CEntity::Serialize(ar);
}

void CLineEx::Serialize(ArchiveReader& ar) {
    m_pt1.x = ar.ReadI32(), m_pt1.y = ar.ReadI32();
    m_pt2.x = ar.ReadI32(), m_pt2.y = ar.ReadI32();
    // The 8 matches the size of one stored point, two 32-bit values.
    const std::size_t n = ar.ReadBoundedCount(8);
    m_points.clear();
    m_points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t x = ar.ReadI32();
        m_points.push_back({x, ar.ReadI32()});
    }
    CEntity::Serialize(ar);
}

void CLineEx::TraceDraw(int drawMode) {
    if (drawMode == dmNormal) DebugTrace("CLineEx::Draw------drawMode == dmNormal\n");
    if (drawMode == dmRefresh) DebugTrace("CLineEx::Draw------drawMode == dmRefresh\n");
}

void CLineEx::Draw(IDrawBoard* board, gfx::Canvas* dc, int drawMode) {
    TraceDraw(drawMode);
    CEntity::Draw(board, dc, drawMode);
}

void CLineEx::ReDraw(IDrawBoard*, int dx, int dy) {
    DebugTrace("CLineEx:ReDraw...\n");
    for (Point& p : m_points) p = p + Point{dx, dy};
}

bool CLineEx::Pick(Point pt) {
    DebugTrace("CLineEx::Pick.......\n");
    // The tested point lies 5 left of and above the given one, so (105, 55) is checked as (100,
    // 50), and m_ptPick keeps the shifted value.
    m_ptPick = pt - Point{5, 5};
    return m_tracker.m_rect.Contains(m_ptPick);
}

void CLineEx::Rescale() {
    for (Point& p : m_points) p = {ScaleCoord(p.x, m_fScaleX), ScaleCoord(p.y, m_fScaleY)};
}

void CLineEx::ApplyDrag(IDrawBoard& board, const DragResult& r) {
    for (Point& p : m_points) p = p + r.delta;
    m_pt1 = m_pt1 + r.delta;
    m_pt2 = m_pt2 + r.delta;
    board.Invalidate(nullptr, false);
}

}  // namespace crest::ink
