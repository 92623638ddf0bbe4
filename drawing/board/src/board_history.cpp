// The board's history: undo, redo, erasing by position, step blocks,
// rescaling, the host's clear and the replay of operation records.

#include <algorithm>
#include <cstdio>

#include "board_tools.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"

namespace crest::ink {

// The block colours cycle through the process, as every board shares them.
int g_nStepColor = 0;

namespace {

constexpr gfx::ColorRef kStepColours[5] = {gfx::Rgb(226, 235, 253), gfx::Rgb(223, 243, 221),
                                           gfx::Rgb(228, 244, 242), gfx::Rgb(241, 252, 216),
                                           gfx::Rgb(249, 238, 216)};

template <class... Args>
void Trace(const char* format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    DebugTrace(line);
}

// The two points that define a rectangle, circle or text box.
bool DefiningPoints(const CEntity& e, Point& a, Point& b) {
    if (const auto* r = dynamic_cast<const CRectangle*>(&e))
        return a = r->m_pt1, b = r->m_pt2, true;
    if (const auto* c = dynamic_cast<const CCircle*>(&e)) return a = c->m_pt1, b = c->m_pt2, true;
    if (const auto* t = dynamic_cast<const CText*>(&e)) return a = t->m_pt1, b = t->m_pt2, true;
    return false;
}

void RemoveFirst(std::vector<Point>& points, Point p) {
    const auto it = std::find(points.begin(), points.end(), p);
    if (it != points.end()) points.erase(it);
}

bool InDrawing(const CEntityList& drawing, const CEntity* e) {
    for (const auto& node : drawing.Nodes())
        if (node.get() == e) return true;
    return false;
}

}  // namespace

bool PaintBoard::Undo() {
    host_.FocusBoard();
    CEntityList& drawing = m_doc.m_entities;
    if (drawing.IsEmpty()) return true;
    std::shared_ptr<CEntity> e = drawing.Nodes().front();
    if (!e) {
        drawing.RemoveHead();
        return true;
    }
    Rect bounds = PaintedArea(*e);
    RedoStep step{RedoStep::kDrawing, e};

    if (e->GetType() == kTypeFill) {
        // A step block goes with everything drawn since the block before it.
        m_redoList.push_back(step);
        drawing.RemoveHead();
        while (!drawing.IsEmpty() &&
               (!drawing.Nodes().front() || drawing.Nodes().front()->GetType() != kTypeFill))
            drawing.RemoveHead();
        if (!m_savedBlocks.empty()) m_savedBlocks.pop_back();
        Invalidate(nullptr, true);
        return false;
    }
    Point a, b;
    if (!m_stepPoints.empty() && (e->m_nType == kTypeRectangle || e->m_nType == kTypeCircle) &&
        DefiningPoints(*e, a, b)) {
        RemoveFirst(m_stepPoints, a);
        RemoveFirst(m_stepPoints, b);
    }
    if (e->m_nClearStep <= 0) {
        // An erase stands as a second reference at the head: taking it away
        // shows the entity again; a drawn entity leaves the drawing.
        if (e->m_bErased) step.kind = RedoStep::kErase;
        e->m_bErased = 0;
        drawing.RemoveHead();
    } else {
        step.kind = RedoStep::kClear;
        const int clear = e->m_nClearStep;
        for (const auto& node : drawing.Nodes())
            if (node && node->m_nClearStep == clear) node->m_nClearStep = 0;
        bounds = {0, 0, host_.ClientSize().cx, host_.ClientSize().cy};
    }
    m_redoList.push_back(step);
    if (m_bPageMode)
        Invalidate(nullptr, false);
    else
        Invalidate(&bounds, true);
    return true;
}

bool PaintBoard::Redo() {
    if (m_redoList.empty()) return false;
    const RedoStep step = std::move(m_redoList.back());
    m_redoList.pop_back();
    host_.FocusBoard();
    CEntityList& drawing = m_doc.m_entities;
    switch (step.kind) {
        case RedoStep::kDrawing:
            // Back at the head, unless it is in the drawing already.
            if (step.entity && !InDrawing(drawing, step.entity.get())) drawing.AddHead(step.entity);
            break;
        case RedoStep::kErase:
            // Erased again: a second reference at the head, both hidden.
            if (step.entity && step.entity->IsLive() && InDrawing(drawing, step.entity.get())) {
                drawing.AddHead(step.entity);
                step.entity->m_bErased = 1;
            }
            break;
        case RedoStep::kClear:
            Clear();
            break;
    }
    Invalidate(nullptr, true);
    return true;
}

void PaintBoard::EraseSelect(short pos) {
    if (pos <= 0) return;
    CEntityList& drawing = m_doc.m_entities;
    int live = 0;
    for (const auto& node : drawing.Nodes()) {
        if (!node || !node->IsLive()) continue;
        if (++live != pos) continue;
        const std::shared_ptr<CEntity> e = node;
        drawing.AddHead(e);
        e->m_bErased = 1;
        if (drawing.m_pSelected == e.get()) drawing.m_pSelected = nullptr;
        Invalidate(nullptr, true);
        return;
    }
}

bool PaintBoard::StepSave() {
    if (m_stepPoints.empty()) return false;
    for (const Point& p : m_stepPoints) {
        m_ptStepMin = {std::min(m_ptStepMin.x, p.x), std::min(m_ptStepMin.y, p.y)};
        m_ptStepMax = {std::max(m_ptStepMax.x, p.x), std::max(m_ptStepMax.y, p.y)};
    }
    const Rect block{m_ptStepMin.x - 10, m_ptStepMin.y - 10, m_ptStepMax.x + 10,
                     m_ptStepMax.y + 10};
    m_savedBlocks.push_back(block);
    m_stepPoints.clear();
    const gfx::ColorRef colour = kStepColours[((g_nStepColor % 5) + 5) % 5];
    ++g_nStepColor;
    auto fill = std::make_unique<CFill>(block.TopLeft(), block.BottomRight(), Point{}, this);
    fill->SetFillColor(colour);
    fill->SetBlockColor(colour);
    CEntity* added = AddNew(std::move(fill), false);
    added->m_nWidth = m_nLineWidth;
    added->m_crFill = colour;
    Invalidate(&block, false);
    return true;
}

void PaintBoard::SetEditingLarge(float h, float v) {
    if ((h == 0 && v == 0) || (h == 1 && v == 1)) {
        m_bRescale = false;
        return;
    }
    m_fScaleX = h;
    m_fScaleY = v;
    m_bRescale = true;
    auto scale = [](int c, float f) { return static_cast<int>(static_cast<float>(c) * f); };
    for (Point& p : m_stepPoints) p = {scale(p.x, h), scale(p.y, v)};
    for (Rect& r : m_savedBlocks)
        r = {scale(r.left, h), scale(r.top, v), scale(r.right, h), scale(r.bottom, v)};
    RefreshWhiteBoard();
}

void PaintBoard::Clear() {
    m_doc.m_entities.ClearAll();
    m_savedBlocks.clear();
    m_stepPoints.clear();
    m_nTailMark = -1;
    Invalidate(nullptr, false);
}

void PaintBoard::ApplyOperation(int code, int lineId, int x, int y) {
    Trace("OldTeacherOperation--%d", m_nTailMark);
    CEntityList& drawing = m_doc.m_entities;
    std::vector<Point> points = std::move(m_strokePoints);
    m_strokePoints.clear();
    const bool shape = code == kOpStroke || code == kOpLine || code == kOpCircle ||
                       code == kOpRectangle || code == kOpCube;
    if (shape) {
        Trace("初始数据,lineID--%d,icontinue--%d\n", m_nLineId, lineId);
        // A shape needs a point after the press (an ellipse records none and
        // so replays nothing).
        if (points.empty()) return;
        if (lineId == m_nLineId && m_nTailMark != -1) {
            // The same stroke sent again, longer: its earlier state goes. A
            // record with nothing to replace is not replayed.
            if (drawing.IsEmpty()) return;
            drawing.RemoveHead();
            Trace("删除尾部数据,lineID--%d,icontinue--%d,标记：%d\n", m_nLineId, lineId,
                  m_nTailMark);
        } else if (lineId != m_nLineId) {
            m_nLineId = lineId;
        }
    }
    // The press (position 1) starts every shape, as it started the original.
    const Point press{x, y};
    if (shape && code != kOpCircle) points.insert(points.begin(), press);
    const Point first = points.empty() ? Point{} : points.front();
    const Point last = points.empty() ? Point{} : points.back();
    switch (code) {
        case kOpStroke:
            AddNew(std::make_unique<CLineEx>(points, this));
            Trace("成功创建一个尾部数据,lineID--%d,icontinue--%d\n", m_nLineId, lineId);
            break;
        case kOpLine:
            AddNew(std::make_unique<CLine>(first, last, this));
            break;
        case kOpCircle: {
            // The press is the centre and the last corner the box's
            // bottom-right, so the box is the corner mirrored through it;
            // a box cut at the top edge kept its top at 0.
            Point topLeft{2 * x - last.x, 2 * y - last.y};
            if (last.y == 2 * y - 1 && last.x - x == y - 1) topLeft.y = 0;
            Trace("(%d,%d)-(%d,%d)", topLeft.x, topLeft.y, last.x, last.y);
            AddNew(std::make_unique<CCircle>(topLeft, last, this));
            break;
        }
        case kOpRectangle:
            AddNew(std::make_unique<CRectangle>(first, last, Point{}, this));
            break;
        case kOpCube:
            AddNew(std::make_unique<CCube>(first, last));
            break;
        case kOpMove: {
            Trace("选中的图元：%d,CSize：%d,%d", m_nPickedPos, x, y);
            CEntity* e = drawing.At(static_cast<std::size_t>(std::max(m_nPickedPos, 0)));
            if (e != nullptr) {
                Trace("找到要移动的图形...\n");
                const QRect before = [&] {
                    const Rect r = PaintedArea(*e);
                    return QRect(r.left, r.top, r.Width(), r.Height());
                }();
                e->ReDraw(this, x, y);
                // The box follows the points, as the next refresh would make it.
                e->AfterRefresh();
                RedrawEntity(*e, before);
            }
            m_nTailMark = 0;
            Invalidate(nullptr, true);
            return;
        }
        case kOpPicture: {
            auto picture = std::make_unique<CImageEntity>(Point{}, Point{}, this);
            if (picture->LoadImage(m_strSavePicPath)) AddNew(std::move(picture), false);
            break;
        }
        default:
            // Ellipses, polygons and unknown codes replay nothing.
            break;
    }
    m_nTailMark = lineId;
    Invalidate(nullptr, true);
}

}  // namespace crest::ink
