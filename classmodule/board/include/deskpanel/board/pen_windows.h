#pragma once
// What the pen canvases, tool bars and pop-ups share: finding each other by
// title in this process, the canvases' alpha, and the pop-ups' kind.

#include <string_view>

#include "deskpanel/board/pen_tools.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"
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

// A pen window, shown: placed, topmost unless told, with per-pixel alpha
// and no task-bar button.
crest::ui::WindowOptions PenWindowOptions(crest::win::Rect rect, bool topmost = true);
crest::ui::CreateSpec PenWindowSpec(crest::win::Hwnd owner, const char* title,
                                    crest::win::Rect rect, bool topmost = true);

// The colour pop-up and the slide-to-clear pop-up of a tool bar of `mode`,
// above `button`: an existing one is hidden when shown, else shown with the
// mouse capture; a missing one is made, owned by the bar.
void TogglePenSetPopup(crest::ui::SkinnedWindow& bar, const crest::ui::Control& button,
                       PenMode mode);
void ToggleClearPopup(crest::ui::SkinnedWindow& bar, const crest::ui::Control& button,
                      PenMode mode);

// A tool bar's eraser size code: the old cursor closed, the size from the
// code, a new cursor asked of the canvas titled `canvasTitle`, the width on
// its current control. Returns the size now.
int ApplyEraserSizeCode(int code, int size, std::string_view canvasTitle);

}  // namespace deskpanel
