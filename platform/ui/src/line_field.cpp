/*
 * A line edit that, once given a window, sends it a message when Enter is pressed, before the edit
 * itself handles the key.
 */
#include "platform/ui/line_field.h"

#include <QKeyEvent>

#include "platform/win/messaging.h"

namespace crest::ui {

void LineField::SetEnterMessage(win::Hwnd window, win::MessageId message) {
    enterWindow_ = window;
    enterMessage_ = message;
}

void LineField::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && enterWindow_ != 0)
        win::SendMessage(enterWindow_, enterMessage_, 0, 0);
    QLineEdit::keyPressEvent(e);
}

}  // namespace crest::ui
