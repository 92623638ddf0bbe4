/*
 * Makes Enter in the field send UM_INPUT_DONE to the parent.
 */
#include "drawing/board/window/my_edit.h"

#include "drawing/board/board_messages.h"

namespace crest::ink {

void CMyEdit::SetParentWindow(win::Hwnd parent) { SetEnterMessage(parent, UM_INPUT_DONE); }

}  // namespace crest::ink
