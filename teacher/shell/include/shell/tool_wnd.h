#pragma once
// The frame of the small windows that float over the lecture screen and the
// console (tool strips, tool bars, pop-ups, the logo, dimmers, panels): a
// skinned window of the window house whose class and title are the window's
// name and whose skin is that name plus ".xml", made as a tool window (no
// task-bar button) and placed as one call places it.
//
// The house gives the rest of the frame: the skin's "caption" rectangle
// drags the window except over buttons, "roundcorner" rounds its region, and
// the house draws no non-client area, so there is no frame to repaint on
// activation. A frame made with `swallow_space` drops the Space key before
// any control sees it (the lower strips and the recording panel: Space
// belongs to the video player's control bar).
//
//   namespace skin = crest::skin::lectern::ClassLowerLeftWnd;  // its skin's typed names
//   class CClassLowerLeftWnd : public CToolWnd {
//     public:
//       CClassLowerLeftWnd() : CToolWnd({.swallow_space = true}) {}
//       static const ui::BindingTable& Table() {
//           static const ui::BindingTable table =
//               ToolWindowBindings<CClassLowerLeftWnd>("ClassLowerLeftWnd", "lectern")
//                   .OnClick(skin::MainWndBtn, &CClassLowerLeftWnd::OnExit);
//           return table;
//       }
//       ...
//   };
//   const Hwnd strip = OpenToolWindow<CClassLowerLeftWnd>(pen_layer, {7, 1016, 148, 64}, true);

#include <string>
#include <utility>

#include "platform/ui/bindings.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"
#include "platform/win/message.h"
#include "platform/win/types.h"

namespace lectern {

struct ToolWndOptions {
    bool swallow_space = false;  // the Space key reaches no control
};

class CToolWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CToolWnd(ToolWndOptions options = {});

    // The start of a tool window's table: class `name`, skin `name`.xml in
    // `folder` (below the program's skin folder; "" for it).
    template <class Self>
    static crest::ui::Bindings<Self> ToolWindowBindings(const std::string& name,
                                                        const std::string& folder = {}) {
        return crest::ui::Bindings<Self>(name, {name + ".xml"}).Folder(folder);
    }

    // Moves the window to `rect`, topmost or not, and shows or hides it.
    void Place(const crest::win::Rect& rect, bool topmost, bool show);

    // A key-down message of the Space key.
    static bool IsSpaceKeyDown(const crest::win::Message& m);
};

// Makes a tool window W from `args` and creates it hidden, titled with its
// class name, owned by `owner` (0 for none) at `rect`. The window belongs
// to the layer until it is destroyed (ui::Open); reach it with
// ui::FromHandle. 0 on failure.
template <class W, class... Args>
crest::win::Hwnd OpenToolWindow(crest::win::Hwnd owner, const crest::win::Rect& rect, bool topmost,
                                Args&&... args) {
    crest::ui::CreateSpec spec;
    spec.owner = owner;
    spec.title = W::Table().className;
    spec.options.rect = rect;
    spec.options.topmost = topmost;
    spec.options.tool = true;
    return crest::ui::Open<W>(spec, std::forward<Args>(args)...);
}

}  // namespace lectern
