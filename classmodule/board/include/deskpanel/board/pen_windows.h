#pragma once
// What the pen canvases, tool bars and pop-ups share: finding each other by
// title in this process, the canvases' alpha, and the pop-ups' kind.

#include <string_view>

#include "deskpanel/board/pen_tools.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"

namespace deskpanel {

class PenWnd;

// The skinned window of this process titled `title`, or nullptr.
crest::ui::SkinnedWindow* ModuleSkinnedWindow(std::string_view title);
// The canvas titled `title` ("NormalPenWnd", "PenWnd", "DesktopPenWnd").
PenWnd* CanvasTitled(std::string_view title);
// Sets the layered alpha of the window titled `title`, when it exists.
void SetAlphaOf(std::string_view title, int alpha);
// Shows or hides the window titled `title`, when it exists.
void ShowTitled(std::string_view title, bool show);
// Raises the window titled `title` to the topmost band without moving it.
void RaiseTitled(std::string_view title);

// A pop-up of the pen tool bars: placed, topmost unless told, with
// per-pixel alpha and no task-bar button.
crest::ui::WindowOptions PenPopupOptions(crest::win::Rect rect, bool topmost = true);

// Toggles an existing pop-up (hidden when visible, else placed at `rect`,
// shown and given the mouse capture); false when there is none.
bool TogglePopup(std::string_view title, const crest::win::Rect& rect, bool moveWhenShown);

// The top-left corner of `control` of `window` in screen coordinates.
PointXY ScreenCornerOf(const crest::ui::SkinnedWindow& window, const crest::ui::Control& control);

}  // namespace deskpanel
