#pragma once
// The receiver of a window's messages.

#include "platform/win/message.h"
#include "platform/win/types.h"

namespace crest::win {

// Implemented by every kind of window: skinned windows of platform/ui and
// plain non-visual windows of workers and components (see MessageWindow).
// All calls come on the thread that created the window.
class WindowProc {
  public:
    virtual ~WindowProc() = default;
    // Handles one message. Pass messages you do not handle to DefWindowProc.
    virtual Lresult Handle(Message& message) = 0;
    // The last call for a window: it is gone from the table and this proc is
    // never called for it again (a proc that owns itself may delete itself).
    virtual void OnFinalMessage(Hwnd hwnd) {}
};

// Default handling: kWmClose destroys the window; everything else answers 0.
Lresult DefWindowProc(Message& message);

}  // namespace crest::win
