#pragma once
// The base of the full-screen tool windows: their skins come from the
// program's "skin/kitbag_tools" folder, Escape closes them, Enter and Space
// are swallowed, and controls are placed floating in screen coordinates
// (the windows cover the screen from 0,0).

#include <string>

#include "kitbag/tools/magnifier_model.h"
#include "kitbag/tools/turn_geometry.h"
#include "platform/ui/bindings.h"
#include "platform/ui/control_name.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"

namespace kitbag::tools {

// The folder of the tools' skins, and its name below the program's skin folder.
inline constexpr const char* kToolsSkinSubfolder = "kitbag_tools";
std::string ToolsSkinFolder();

class ToolWindow : public crest::ui::SkinnedWindow {
  public:
    bool OnKeyDown(int qtKey) override;

    // Places the named control floating at `box`; false when it is missing.
    bool PlaceFloat(const std::string& name, const Box& box);
    template <class C>
    bool PlaceFloat(crest::ui::ControlName<C> control, const Box& box) {
        return PlaceFloat(std::string(control.name), box);
    }
    // The control's place as a box (empty when it is missing).
    Box PlaceOf(const std::string& name) const;
    void SetCursorShape(CursorShape shape);
    CursorShape CurrentCursor() const { return cursor_; }

  private:
    CursorShape cursor_ = CursorShape::kArrow;
};

// Creates `window` titled `name`, topmost over the whole primary screen,
// shows it, centres it and runs its modal loop. Returns the loop's result,
// or -1 when the window cannot be created.
int RunFullScreenModal(ToolWindow& window, crest::win::Hwnd owner, const std::string& name);

}  // namespace kitbag::tools
