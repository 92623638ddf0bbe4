/*
 * A plain-text editor that refuses edits which would pass its character limit or overflow its
 * height. Typing and pasting both run through Guarded, which applies the edit, measures the result
 * and restores the old text when it is too much. A refusal may ask the owner for more room through
 * onGrow, and Escape asks it to hide the editor through onHide. Ctrl presses and releases are also
 * posted to the board window when one is set.
 */
#include "drawing/board/window/draw_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextCursor>

#include "drawing/board/debug_trace.h"
#include "platform/gfx/pen.h"
#include "platform/text/codepage.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"

namespace crest::ink {
namespace {

constexpr const char* kFaceName = "字体";

}  // namespace

// Wrapping at the widget's width with both scroll bars off leaves height as the dimension to run
// out of, which Fits measures.
CDrawEdit::CDrawEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(1);
    setAutoFillBackground(true);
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

bool CDrawEdit::Fits() const {
    return document()->documentLayout()->documentSize().height() <= viewport()->height();
}

void CDrawEdit::Guarded(const std::function<void()>& edit) {
    const QString before = toPlainText();
    const int caret = textCursor().position();
    edit();
    // The text is measured after the edit because wrapping decides its height. A refused edit is
    // dropped, not retried after growth.
    if (toPlainText().size() <= m_nLimitText && Fits()) return;
    // Refused, as an edit control refuses what it cannot take.
    QSignalBlocker quiet(this);
    setPlainText(before);
    QTextCursor c = textCursor();
    // The caret goes back to where it stood, clamped to the restored text's length.
    c.setPosition(std::min(caret, static_cast<int>(before.size())));
    setTextCursor(c);
    OnFull();
}

void CDrawEdit::OnFull() {
    // Text of kGrowBelow or more characters asks for no growth. Below that, a font size of 20 asks
    // for 60 more pixels.
    if (toPlainText().left(kGrowBelow).size() >= kGrowBelow) return;
    if (onGrow) onGrow(3 * m_nFontSize);
}

void CDrawEdit::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        if (onHide) onHide();
        clear();
        // A leftover of debugging: the entry's end goes to the board's trace.
        DebugTrace("start!");
        if (m_bEnded) {
            DebugTrace("stop!");
            if (board_ != 0) win::SendMessage(board_, win::kWmClose);
        }
        m_bEnded = true;
        return;
    }
    // Ended: keys are ignored, typed characters still arrive.
    if (m_bEnded && e->text().isEmpty()) return;
    if (key == Qt::Key_Control && board_ != 0)
        win::PostMessage(board_, win::kWmKeyDown, win::kVkControl, 0);
    // A hidden editor takes no characters, but keys without text still pass.
    if (!isVisible() && !e->text().isEmpty()) return;
    Guarded([&] { QTextEdit::keyPressEvent(e); });
}

void CDrawEdit::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control && board_ != 0)
        win::PostMessage(board_, win::kWmKeyUp, win::kVkControl, 0);
    QTextEdit::keyReleaseEvent(e);
}

void CDrawEdit::insertFromMimeData(const QMimeData* source) {
    Guarded([&] { QTextEdit::insertFromMimeData(source); });
}

}  // namespace crest::ink
