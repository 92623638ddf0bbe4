// The board's pointer input while it draws: the steps every tool shares,
// the text entry, double clicks, the right button and the cursor.

#include <limits>

#include "board_tools.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/text.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {

// Turns pointer events into steps of the chosen tool: a press opens a step, moves feed it while
// the left button is held, and the release closes it through FinishStep, which notifies the
// parent. The text tool also works through the host's editor, whose text becomes an entity when
// EndTextInput runs without discard. New entities enter the document through AddNew, while passing
// feedback is drawn straight into frame_ and noted in overlay_ so it can be wiped. Pointer
// positions are in window coordinates and entities in board coordinates, Origin() apart.
int g_nPenCursorMode = 0;

namespace {

// Normalizes first, since a rectangle dragged up or left has its edges swapped and would otherwise
// give QRect a negative size.
QRect ToQRect(const Rect& r) {
    const Rect n = r.Normalized();
    return QRect(n.left, n.top, n.Width(), n.Height());
}

// The tracker's area on the window, handles included.
Rect TrackerArea(const RectTracker& t) { return t.TrueRect().Inflated(t.HandleSize() + 1); }

}  // namespace

// --- the steps every tool shares

void PaintBoard::OnLButtonDown(const BoardPointer& e) {
    m_bMouseDown = true;
    host_.PlaceEraserWindow(e.pt, m_nEraserSize);
    CommitTextReedit();
    m_bStrokeAllowed = false;
    m_bIsDrawing = true;
    m_opPoints.clear();
    ++m_nLineId;
    // Only this step's erase may reach the parent.
    g_nEraseProbe = -1;
    if (!m_bEditing) return AnswerButtonDown(e);
    if (m_bTail) {
        host_.KillTimer(kTailTimer);
        if ((m_nTool == kToolPen || m_nTool == kToolSolidPen) && !m_tailPoints.empty()) {
            m_tailPoints.clear();
            Invalidate(nullptr, true);
        }
    }
    const Point pt = Clamp(e.pt);
    m_bDrawing = true;
    m_ptStart = pt;
    m_bStrokeAllowed = !InSavedBlock(pt);
    // Without this the step's first RubberBand would restore the area left by the previous step.
    rubberArea_.reset();
    host_.SetTimer(kDragTimer, kDragTimerPeriodMs);
    if (m_nTool == kToolText) {
        TextToolDown(pt);
        return;
    }
    ToolFor(m_nTool).Down(*this, pt, e);
}

void PaintBoard::OnMouseMove(const BoardPointer& e) {
    if (m_bMouseDown) host_.PlaceEraserWindow(e.pt, m_nEraserSize);
    m_ptMouse = e.pt;
    OnSetCursor(e.pt);
    if (!m_bEditing) return AnswerMouseMove(e);
    // A polygon is previewed between clicks, so this comes before the test for a held button.
    if (m_nTool == kToolPolygon && m_pCurPolygon) {
        PreviewPolygon(*this, e.pt);
        return;
    }
    if (!m_bDrawing || canvas_.IsNull() || (e.buttons & BoardPointer::kButtonLeft) == 0) return;
    const Point pt = Clamp(e.pt);
    int tool = m_nTool;
    // Shift is read again on each move, so one pen stroke can switch its preview to a line and
    // back; m_nTool itself stays.
    if ((tool == kToolPen || tool == kToolSolidPen) && e.shift) tool = kToolStraightLine;
    if (InSavedBlock(m_ptStart)) m_bStrokeAllowed = false;
    ToolFor(tool).Move(*this, pt, e);
}

void PaintBoard::OnLButtonUp(const BoardPointer& e) {
    m_bMouseDown = false;
    host_.HideEraserWindow();
    m_bIsDrawing = false;
    if (e.pt == m_ptStart && m_nTool != kToolEraser) {
        SendToParent(UM_OPEN_PICTURES, 0, 0);
        host_.FocusBoard();
    }
    if (!m_bEditing) return;
    Point pt = Clamp(e.pt);
    if (!m_bDrawing) return;
    m_bDrawing = false;
    int tool = m_nTool;
    if (m_bSmartPen && tool == kToolPen) {
        Invalidate(nullptr, true);
        m_recognizedPoints.clear();
        m_recognizer.Recognise(m_strokePoints, m_recognizedPoints);
        m_nRecognizedShape = m_recognizer.GetResult();
        m_strokePoints = std::move(m_recognizedPoints);
        m_recognizedPoints.clear();
        // Shape 1 is finished by the ellipse tool, with the first two recognized points taking the
        // place of the start and release points; the size test guards both reads.
        if (m_nRecognizedShape == 1 && m_strokePoints.size() >= 2) {
            tool = kToolEllipse;
            m_ptStart = m_strokePoints[0];
            pt = m_strokePoints[1];
        }
    } else if ((tool == kToolPen || tool == kToolSolidPen) && e.shift) {
        tool = kToolStraightLine;
    }
    const bool early = ToolFor(tool).Up(*this, pt, e);
    FinishStep(tool, early);
}

// An early step only releases the capture. Otherwise a g_nEraseProbe of 0 or more goes out with a
// final 1, a tool other than the eraser sends 0, 0, and an eraser with the probe still at -1 sends
// nothing.
void PaintBoard::FinishStep(int tool, bool early) {
    host_.KillTimer(kDragTimer);
    if (early) {
        host_.ReleaseCapture();
    } else if (host_.HasParent()) {
        if (g_nEraseProbe >= 0)
            host_.SendToParent(UM_DRAW_DONE, static_cast<std::uintptr_t>(g_nEraseProbe), 1);
        else if (tool != kToolEraser)
            host_.SendToParent(UM_DRAW_DONE, 0, 0);
    }
    // Every step ends with the counter reset, with a parent or without, so
    // no erase reaches the next step (or the next board) as a false notice.
    g_nEraseProbe = -1;
}

void PaintBoard::OnRButtonDown(const BoardPointer&) {
    SendToParent(UM_OPEN_PICTURES, 0, 0);
    host_.FocusBoard();
}

void PaintBoard::OnLButtonDblClk(const BoardPointer& e) {
    CommitTextReedit();
    if (m_nTool != kToolSelect) return;
    CEntityList& drawing = m_doc.m_entities;
    drawing.HitTest(e.pt + Origin(), false, true);
    // The cast yields null both for an empty selection and for an entity that is not text, so one
    // test covers both.
    auto* text = dynamic_cast<CText*>(drawing.m_pSelected);
    if (text == nullptr) return;
    for (const auto& node : drawing.Nodes())
        if (node.get() == text) reedit_ = node;
    BoardEditor& editor = host_.Editor();
    editor.SetText(text->m_strText);
    const Rect at = text->BoardBounds().Normalized().Offset(Point{} - Origin());
    editor.ShowAt(at);
    m_tracker.m_rect = at;
    editor.FocusAtEnd();
    const Rect area = TrackerArea(m_tracker);
    Invalidate(&area, true);
}

// --- text entry

void PaintBoard::TextToolDown(Point pt) {
    BoardEditor& editor = host_.Editor();
    // Read before ShowAt, so the click that opens the editor is not taken below for one that ends
    // the entry.
    const bool wasVisible = editor.IsVisible();
    if (!wasVisible) {
        const Rect at{pt.x, pt.y, pt.x + 15 * m_nFontSize, pt.y + 3 * m_nFontSize};
        editor.ShowAt(at);
        m_bEditorLostFocus = false;
        editor.SetEnded(false);
        m_tracker.m_rect = at;
    }
    const Rect before = TrackerArea(m_tracker);
    const bool changed = m_tracker.Track(*this, pt, false);
    // A click that neither changed the tracker nor fell inside an already open editor ends the
    // entry and keeps its text; m_bEditorLostFocus also stops OnPaint from focusing the editor.
    if (!changed && !editor.GetRect().Contains(pt) && wasVisible) {
        EndTextInput(false);
        m_bEditorLostFocus = true;
        host_.FocusBoard();
        return;
    }
    const Rect now = TrackerArea(m_tracker);
    Invalidate(&now, true);
    if (changed) {
        Invalidate(&before, true);
        editor.ShowAt(m_tracker.m_rect.Normalized());
    }
    m_bEditorLostFocus = false;
    editor.FocusAtEnd();
}

void PaintBoard::EndTextInput(bool discard) {
    BoardEditor& editor = host_.Editor();
    // Discarding and typing nothing take the same path: no entity is added, yet the editor is
    // closed and SendInputDone still goes out with an empty text.
    const std::string text = discard ? std::string() : editor.Text();
    const Rect at = editor.GetRect();
    if (!text.empty()) {
        const Point origin = Origin();
        auto entity =
            std::make_unique<CText>(at.TopLeft() + origin, at.BottomRight() + origin, text);
        entity->m_crColor = editor.TextColour();
        entity->m_nWidth = m_nFontSize;
        entity->SetLogFont(editor.Font());
        AddNew(std::move(entity), false);
    }
    editor.Hide();
    editor.SetEnded(true);
    editor.SetText("");
    host_.SendInputDone(text, at);
    const Rect area = TrackerArea(m_tracker);
    Invalidate(&area, true);
}

// --- the cursor

void PaintBoard::OnSetCursor(Point pt) {
    if (m_ptMouse.y < 0) return ApplyCursor(104, BoardCursor::kSystem);
    if (!m_bEditing) return AnswerCursor(pt);
    const BoardEditor& editor = host_.Editor();
    if (editor.IsVisible()) {
        // Over the editor the editor shows its own; over its tracker, the move cursor.
        if (editor.GetRect().Contains(pt)) return;
        RectTracker around = m_tracker;
        around.m_rect = editor.GetRect();
        if (around.TrueRect().Contains(pt)) return ApplyCursor(163, BoardCursor::kSystem);
    }
    const Size client = host_.ClientSize();
    const bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < client.cx && pt.y < client.cy;
    const ToolCursor tool = CursorOfTool(m_nTool);
    if (!inside || g_nPenCursorMode == 2 || tool.resource < 0)
        return ApplyCursor(0, BoardCursor::kSystem);
    ApplyCursor(tool.resource, tool.shape);
}

void PaintBoard::ApplyCursor(int resource, BoardCursor shape) {
    if (cursor_ == std::pair{resource, shape}) return;
    cursor_ = {resource, shape};
    if (resource > 0)
        host_.SetCursorResource(resource);
    else
        host_.SetCursor(shape);
}

// --- what the tools use

Point PaintBoard::Clamp(Point pt) const {
    const Size client = host_.ClientSize();
    // An 800 by 600 client gives x 0 to 798 and y 1 to 598. The inner max keeps the upper bound
    // from falling below the lower one in a tiny window, which std::clamp does not allow.
    return {std::clamp(pt.x, 0, std::max(0, client.cx - 2)),
            std::clamp(pt.y, 1, std::max(1, client.cy - 2))};
}

bool PaintBoard::InSavedBlock(Point pt) const {
    for (const Rect& r : m_savedBlocks)
        if (r.Contains(pt)) return true;
    return false;
}

bool PaintBoard::MeetsSavedBlock(const Rect& r) const {
    for (const Rect& b : m_savedBlocks)
        if (ToQRect(b).intersects(ToQRect(r))) return true;
    return false;
}

std::int32_t PaintBoard::NewSerial() {
    std::uniform_int_distribution<std::int32_t> pick(0, std::numeric_limits<std::int32_t>::max());
    std::int32_t id = pick(serials_);
    while (m_doc.m_entities.HasId(id)) id = pick(serials_);
    return id;
}

// Takes ownership and passes it to the document's list; the returned pointer only borrows. With
// withPen false the caller's colour and width stay, as EndTextInput needs for the editor's own.
CEntity* PaintBoard::AddNew(std::unique_ptr<CEntity> e, bool withPen) {
    e->m_nId = NewSerial();
    e->m_pBoard = this;
    if (withPen) {
        e->m_crColor = m_crPen;
        e->m_nWidth = m_nLineWidth;
    }
    e->m_crFill = m_crFill;
    e->m_bMaskPen = m_bMaskPen ? 1 : 0;
    CEntity* added = e.get();
    m_doc.m_entities.AddEntity(std::move(e));
    rubberArea_.reset();
    // The canvas paints it at the next paint, over whatever feedback showed.
    Invalidate(nullptr, true);
    return added;
}

// Paints on the frame, not the canvas, so area must cover everything draw touches: only that part
// is noted for wiping and requested for paint.
void PaintBoard::Feedback(const Rect& area, const std::function<void(gfx::Canvas&)>& draw) {
    EnsureFrame();
    gfx::Canvas dc(&frame_);
    draw(dc);
    overlay_ += ToQRect(area);
    host_.RequestPaint(&area);
}

void PaintBoard::RestoreWindow(const Rect& area) {
    const QRect r = ToQRect(area) & frame_.rect();
    if (r.isEmpty()) return;
    // The page view already starts at the scroll position, but the canvas holds the whole board
    // and is read shifted by it.
    if (m_bPageMode)
        CopyArea(pageView_.Image(), frame_, r);
    else
        CopyShifted(canvas_.Image(), frame_, r, QPoint(m_nScrollX, m_nScrollY));
    overlay_ -= r;
    host_.RequestPaint(&area);
}

void PaintBoard::RubberBand(const Rect& area, const std::function<void(gfx::Canvas&)>& draw) {
    // The old band goes first; restoring after the new drawing would wipe whatever part the two
    // share.
    if (rubberArea_) RestoreWindow(*rubberArea_);
    Feedback(area, draw);
    rubberArea_ = area;
}

// Damages both the place the entity had and the one it has now, or a moved entity would leave its
// old image behind. In page mode with the scroll at 200, an unfixed area at y 250 is damaged at
// view row 50.
void PaintBoard::RedrawEntity(CEntity& e, const QRect& before) {
    const PaintedExtent now = ExtentOf(e);
    canvas_.Damage(before);
    canvas_.Damage(ToQRect(now.area));
    if (m_bPageMode) {
        // The page view holds it where the page's scroll shows it.
        const QPoint shift = now.fixed ? QPoint() : QPoint(-ViewLeft(), -m_nScrollY);
        pageView_.Damage(before.translated(shift));
        pageView_.Damage(ToQRect(now.area).translated(shift));
    }
    Invalidate(nullptr, true);
}

}  // namespace crest::ink
