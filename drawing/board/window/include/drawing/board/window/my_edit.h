#pragma once
// The single-line answer field of the blank-answer box: Enter tells its
// parent window (UM_INPUT_DONE) that the answer is complete, before the key
// gets its own handling.

#include <QLineEdit>

#include "platform/win/types.h"

namespace crest::ink {

class CMyEdit : public QLineEdit {
  public:
    explicit CMyEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    void SetParentWindow(win::Hwnd parent) { parent_ = parent; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    win::Hwnd parent_ = 0;
};

}  // namespace crest::ink
