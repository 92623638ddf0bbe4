#pragma once
// A plain window of the test that stands in for one of the booth's windows
// (the client window, the frame, the settings window, the teacher program's
// window) under its title and keeps every message it gets.

#include <string>
#include <vector>

#include "platform/win/message_window.h"
#include "platform/win/types.h"

namespace crest::booth::testing {

struct Recorded {
    win::MessageId id = 0;
    win::Wparam wparam = 0;
    win::Lparam lparam = 0;
    std::string text;   // a ChosenEntry's text
    int position = -1;  // and its place
    bool hasPoint = false;
    int x = 0, y = 0;  // a ScreenPoint
};

class BoothWindowRecorder {
  public:
    // `title` is also its class. A WM_CLOSE is kept and does not destroy it.
    explicit BoothWindowRecorder(const std::string& title);

    win::Hwnd hwnd() const { return window_.hwnd(); }
    const std::vector<Recorded>& all() const { return messages_; }
    // The ids of the messages kept, in order.
    std::vector<win::MessageId> ids() const;
    int Count(win::MessageId id) const;
    void Clear() { messages_.clear(); }

  private:
    std::vector<Recorded> messages_;
    win::MessageWindow window_;
};

}  // namespace crest::booth::testing
