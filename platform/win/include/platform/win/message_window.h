#pragma once
// A non-visual window whose messages go to a function, for workers and
// components (a component's hidden "SOCKET_WINDOW", a thread's host window).

#include <functional>
#include <string>

#include "platform/win/window.h"
#include "platform/win/window_proc.h"

namespace crest::win {

class MessageWindow final : public WindowProc {
  public:
    // Messages the handler does not want should go to DefWindowProc.
    using Handler = std::function<Lresult(Message&)>;

    // Creates the window on the calling thread, which must also destroy this
    // object. Check hwnd() for failure.
    MessageWindow(const WindowSpec& spec, Handler handler);
    ~MessageWindow() override;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // 0 before creation succeeded and after the window was destroyed.
    Hwnd hwnd() const { return hwnd_; }

    Lresult Handle(Message& message) override;
    void OnFinalMessage(Hwnd hwnd) override;

  private:
    Handler handler_;
    Hwnd hwnd_ = 0;
};

}  // namespace crest::win
