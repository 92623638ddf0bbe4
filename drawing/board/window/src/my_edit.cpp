/*
 * Turns Return or keypad Enter on the answer line into a synchronous UM_INPUT_DONE to the parent,
 * when one is set.
 */
#include "drawing/board/window/my_edit.h"

#include <QKeyEvent>

#include "drawing/board/board_messages.h"
#include "platform/win/messaging.h"

namespace crest::ink {

void CMyEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && parent_ != 0)
        win::SendMessage(parent_, UM_INPUT_DONE, 0, 0);
    QLineEdit::keyPressEvent(e);
}

}  // namespace crest::ink
