#pragma once
// The dimmer behind the lecture screen's pop-ups ("ClassShadowWnd",
// "RecordShadowWnd"; skin lectern/ClassShadowWnd.xml): a tool window over
// the whole screen, topmost, that its caller uses as the owner of the
// pop-up it opens and closes by name (CloseWindowByName) when the pop-up is
// done. The layer deletes the window when it is closed.
//
// UI thread only.

#include <chrono>
#include <string>

#include "platform/win/types.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CClassShadowWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

// Makes the dimmer titled `title`, owned by `owner`, at (0, 0) with the
// program's screen size, topmost and shown; it is not modal. 0 when it
// could not be made.
crest::win::Hwnd ShowShadowWindow(crest::win::Hwnd owner, const std::string& title);

// Waits in `step`s until a window of this process titled `title` exists, at
// most `steps` times (a dimmer that could not be made is not waited for
// for ever). Its handle, or 0 when it never came.
crest::win::Hwnd WaitForShadowWindow(const std::string& title, int steps = 100,
                                     std::chrono::milliseconds step = std::chrono::milliseconds(5));

}  // namespace lectern
