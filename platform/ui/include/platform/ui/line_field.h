#pragma once
// A single-line text field that lives in a WndHost of a skinned window.
// Enter (the main key or the keypad's) tells a window of the layer first,
// with a message sent before the key gets the field's own handling, so the
// window sees the text as it stood when Enter was pressed.
//
//   auto* field = new ui::LineField();
//   field->SetEnterMessage(box.GetHWND(), UM_INPUT_DONE);
//   host->AttachWidget(field);

#include <QLineEdit>

#include "platform/win/types.h"

namespace crest::ui {

class LineField : public QLineEdit {
  public:
    explicit LineField(QWidget* parent = nullptr) : QLineEdit(parent) {}

    // Enter sends `message` (wparam and lparam 0) to `window`; window 0 sends
    // nothing.
    void SetEnterMessage(win::Hwnd window, win::MessageId message);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    win::Hwnd enterWindow_ = 0;
    win::MessageId enterMessage_ = 0;
};

}  // namespace crest::ui
