#pragma once
// The screen-cast windows: CMirrorcastWnd, the full-screen topmost window
// the receiver draws the tablet's screen into ("MirrorcastWnd", skin
// "MirrorcastWnd.xml"), and CMirrorcastCtrlWnd, its 80 x 80 close button at
// the lower right ("MirrorcastCtrlWnd", skin "MirrorcastCtrlWnd.xml",
// button "CloseBtn"). The console makes both hidden and shows and hides
// them (cast_area.h); they only report back:
//   - the receiver's WM_SCREEN_CAST_MSG ("T|Screen|Close": the sender went)
//     to the cast window: the console hides both (code 3);
//   - "CloseBtn": the console hides both and the tablet is told to stop.

#include "platform/ui/ui.h"
#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;

class CMirrorcastWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CMirrorcastWnd(ConsoleOwner& console) : console_(console) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    crest::win::Lresult OnReceiverClosed(crest::win::Message& m);
    ConsoleOwner& console_;
};

class CMirrorcastCtrlWnd : public crest::ui::SkinnedWindow {
  public:
    CMirrorcastCtrlWnd(crest::win::Hwnd cast, ConsoleOwner& console)
        : cast_(cast), console_(console) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    crest::win::Hwnd CastWindow() const { return cast_; }

  private:
    void OnClose();
    crest::win::Hwnd cast_;
    ConsoleOwner& console_;
};

}  // namespace lectern
