/*
 * Owns a window, acts as its proc and passes messages to a handler.
 */
#include "platform/win/message_window.h"

namespace crest::win {

MessageWindow::MessageWindow(const WindowSpec& spec, Handler handler)
    : handler_(std::move(handler)) {
    hwnd_ = CreateWindow(spec, this);
}

MessageWindow::~MessageWindow() {
    if (hwnd_ != 0) DestroyWindow(hwnd_);
}

Lresult MessageWindow::Handle(Message& message) {
    // kWmCreate arrives while CreateWindow still runs, so hwnd_ is set here before the handler is
    // called.
    if (message.id == kWmCreate && hwnd_ == 0) hwnd_ = message.hwnd;
    return handler_ ? handler_(message) : DefWindowProc(message);
}

void MessageWindow::OnFinalMessage(Hwnd hwnd) {
    if (hwnd == hwnd_) hwnd_ = 0;
}

}  // namespace crest::win
