/*
 * A text field for typing on the board that starts hidden and turns certain keys into callbacks or
 * window messages. It does not change its own place or size: onHide and onGrow leave that to
 * whoever hosts it. Font size and colour are kept in members, so that Font() can describe the same
 * look the widget shows.
 */
#include "drawing/board/window/draw_edit.h"

#include "drawing/board/debug_trace.h"
#include "platform/gfx/pen.h"
#include "platform/text/codepage.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"

namespace crest::ink {
namespace {

constexpr const char* kFaceName = "字体";

}  // namespace

CDrawEdit::CDrawEdit(QWidget* parent) : ui::TextField(parent) {
    // Runs the members' initial values through the setters, so widget and members agree from the
    // start.
    SetFontSize(m_nFontSize);
    SetTextColor(m_crText);
    hide();
}

void CDrawEdit::SetFontSize(int size) {
    m_nFontSize = size;
    gfx::Font f;
    f.family = kFaceName;
    f.pixelSize = size;
    setFont(f.ToQFont());
    update();
}

void CDrawEdit::SetTextColor(gfx::ColorRef c) {
    m_crText = c;
    QPalette p = palette();
    p.setColor(QPalette::Text, gfx::ToQColor(c));
    p.setColor(QPalette::Base, Qt::white);
    setPalette(p);
    // A text edit draws its text on the viewport, so that is what needs repainting.
    viewport()->update();
}

LogFont CDrawEdit::Font() const {
    LogFont lf;
    lf.lfHeight = m_nFontSize;
    lf.lfWeight = 400;
    lf.lfFaceName = text::Utf8ToUtf16(kFaceName);
    return lf;
}

std::string CDrawEdit::Text() const { return toPlainText().toStdString(); }

void CDrawEdit::OnRefused() {
    // Only text shorter than kGrowBelow characters asks for room. The request is three font sizes:
    // at size 20 the field grows by 60.
    if (toPlainText().left(kGrowBelow).size() >= kGrowBelow) return;
    if (onGrow) onGrow(3 * m_nFontSize);
}

bool CDrawEdit::OnKey(const ui::KeyInput& k) {
    if (!k.down) {
        if (k.key == Qt::Key_Control && board_ != 0)
            win::PostMessage(board_, win::kWmKeyUp, win::kVkControl, 0);
        return false;
    }
    if (k.key == Qt::Key_Escape) {
        if (onHide) onHide();
        clear();
        // A leftover of debugging: the entry's end goes to the board's trace.
        DebugTrace("start!");
        // The first Escape hides, empties and marks the entry as ended; another one while the mark
        // is still set also closes the board.
        if (m_bEnded) {
            DebugTrace("stop!");
            if (board_ != 0) win::SendMessage(board_, win::kWmClose);
        }
        m_bEnded = true;
        return true;
    }
    // Ended: keys are ignored, typed characters still arrive.
    if (m_bEnded && k.text.empty()) return true;
    if (k.key == Qt::Key_Control && board_ != 0)
        win::PostMessage(board_, win::kWmKeyDown, win::kVkControl, 0);
    // True keeps the key from the field: text typed while it is hidden is swallowed.
    return !isVisible() && !k.text.empty();
}

}  // namespace crest::ink
