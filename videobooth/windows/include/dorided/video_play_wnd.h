#pragma once
// The render window of the video window: a plain native child window into
// which the camera pipeline draws with SDL. It has nothing of its own.

#include "platform/ui/native_child_window.h"

namespace crest::booth {

class CVideoPlayWnd : public ui::NativeChildWindow {
  public:
    // Makes the window once, a visible child of `parent` titled "MFC" with an
    // empty rectangle; a second request gives the window already made.
    win::Hwnd Create(ui::SkinnedWindow& parent) {
        return NativeChildWindow::Create(parent, "VideoPlayWnd", "MFC");
    }
};

}  // namespace crest::booth
