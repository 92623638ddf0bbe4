/*
 * Keeps the contents of a plain-text box within its own area and a character limit. Key presses
 * and pasted data go through Guarded, which lets Qt make the edit and puts the old text back if
 * the result does not fit. Keys are offered to OnKey first, and one it takes never reaches Qt's
 * editor.
 */
#include "platform/ui/text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>

#include "qt_input.h"

namespace crest::ui {

TextField::TextField(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    document()->setDocumentMargin(1);
    setAutoFillBackground(true);
}

bool TextField::Fits() const {
    return document()->documentLayout()->documentSize().height() <= viewport()->height();
}

void TextField::Guarded(const std::function<void()>& edit) {
    const QString before = toPlainText();
    const int caret = textCursor().position();
    edit();
    if (toPlainText().size() <= MaxChars() && Fits()) return;
    // setPlainText would emit textChanged for the restored text and leaves the caret at the start,
    // so signals are blocked and the caret is placed again.
    QSignalBlocker quiet(this);
    setPlainText(before);
    QTextCursor c = textCursor();
    c.setPosition(std::min(caret, static_cast<int>(before.size())));
    setTextCursor(c);
    OnRefused();
}

void TextField::keyPressEvent(QKeyEvent* e) {
    if (OnKey(KeyInputFromQt(e, true))) return;
    Guarded([&] { QTextEdit::keyPressEvent(e); });
}

void TextField::keyReleaseEvent(QKeyEvent* e) {
    if (OnKey(KeyInputFromQt(e, false))) return;
    QTextEdit::keyReleaseEvent(e);
}

void TextField::insertFromMimeData(const QMimeData* source) {
    Guarded([&] { QTextEdit::insertFromMimeData(source); });
}

}  // namespace crest::ui
