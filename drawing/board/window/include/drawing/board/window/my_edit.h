#pragma once
// The single-line answer field of the blank-answer box: Enter tells its
// parent window (UM_INPUT_DONE) that the answer is complete, before the key
// gets its own handling.

#include "platform/ui/line_field.h"
#include "platform/win/types.h"

namespace crest::ink {

class CMyEdit : public ui::LineField {
  public:
    explicit CMyEdit(QWidget* parent = nullptr) : ui::LineField(parent) {}
    void SetParentWindow(win::Hwnd parent);
};

}  // namespace crest::ink
