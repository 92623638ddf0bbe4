// The board's small handlers: keys, the question menu's commands, a stroke
// fed by the host, the end of re-editing a text, and the cube's room.

#include "board_tools.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/cube.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/text.h"

namespace crest::ink {

void PaintBoard::OnKeyDown(int qtKey, bool leftControl) {
    // Left Ctrl with A pastes at the pointer (Ctrl+V does not); Enter ends
    // the blank box with its answer.
    if (leftControl && qtKey == Qt::Key_A) PasteFromClipboard(host_.PointerPosition());
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) CloseBlankBox();
}

void PaintBoard::OnCommand(std::uint32_t id) {
    // Going through intptr_t first keeps the sign at pointer width, so a selection of -1 arrives
    // with all bits set.
    const auto question = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(m_nSelTiMu));
    if (id == kCmdMindaxis) host_.PostToParent(UM_PAGE_PART, question, 0);
    if (id == kCmdManySolutions) host_.PostToParent(UM_PAGES_DONE, question, 0);
}

// Style 1 collects a point, style 0 ends the stroke and adds it to the drawing; other styles are
// ignored. The points go both into the operation record and into the new entity.
void PaintBoard::SetWisdomPenPoint(int style, int x, int y) {
    if (style == 1) {
        m_wisdomPoints.push_back({x, y});
        return;
    }
    if (style != 0) return;
    m_opPoints.clear();
    if (m_wisdomPoints.empty()) return;
    // The id is raised before recording, so the record carries the new stroke's own number.
    ++m_nLineId;
    Record(kOpStroke, m_nLineId);
    for (const Point& p : m_wisdomPoints) {
        Record(p);
        m_strokePoints.push_back(p);
    }
    AddNew(std::make_unique<CLineEx>(m_strokePoints, this));
    m_strokePoints.clear();
    m_wisdomPoints.clear();
    SendToParent(UM_DRAW_DONE, 0, 0);
}

CText* PaintBoard::ReeditedText() const {
    const std::shared_ptr<CEntity> held = reedit_.lock();
    if (!held || !held->IsLive()) return nullptr;
    // A live pointer is not enough: after an undo the redo list still holds the entity although it
    // has left the drawing, so membership is checked too.
    for (const auto& node : m_doc.m_entities.Nodes())
        if (node == held) return dynamic_cast<CText*>(held.get());
    return nullptr;
}

void PaintBoard::CommitTextReedit() {
    CText* text = ReeditedText();
    BoardEditor& editor = host_.Editor();
    if (text == nullptr) {
        reedit_.reset();
        return;
    }
    // With the editor hidden nothing is committed, and reedit_ stays set for a later call.
    if (!editor.IsVisible()) return;
    const Rect at = editor.GetRect();
    // Measured before the text and box change, so that RedrawEntity also gets the area the old
    // text covered.
    const Rect was = PaintedArea(*text);
    text->m_strText = editor.Text();
    // The top left corner stays and the editor gives the size: from (50, 60), an editor of 120 by
    // 30 puts m_pt2 at (170, 90).
    text->m_pt2 = text->m_pt1 + Point{at.Width(), at.Height()};
    text->m_szBox = {at.Width(), at.Height()};
    m_tracker.m_rect = text->BoardBounds();
    editor.Hide();
    m_bEditorLostFocus = true;
    editor.SetText("");
    host_.FocusBoard();
    Invalidate(&at, true);
    RedrawEntity(*text, QRect(was.left, was.top, was.Width(), was.Height()));
    reedit_.reset();
}

bool PaintBoard::FitsCube(Point p1, Point p2) const {
    const int a = std::min(p1.x, p2.x), b = std::max(p1.x, p2.x);
    const int top = std::min(p1.y, p2.y), bottom = std::max(p1.y, p2.y);
    // The depth grows with the width alone: a front from x 100 to 300 needs 200 * kDepth of extra
    // room, both to the right and above.
    const float d = CCube::kDepth * static_cast<float>(b - a);
    if (a < 0) return false;
    if (static_cast<unsigned>(static_cast<int>(static_cast<float>(b) + d)) >
        static_cast<unsigned>(m_nCanvasWidth))
        return false;
    // The cast truncates toward zero, so a result of -0.5 counts as 0 and still fits.
    if (static_cast<int>(static_cast<float>(top) - d) < 0) return false;
    return static_cast<unsigned>(bottom) <= static_cast<unsigned>(m_nCanvasHeight);
}

}  // namespace crest::ink
