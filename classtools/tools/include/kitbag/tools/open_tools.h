#pragma once
// The entry points the tool palette and the library's exports call. Each
// opens its tool as a full-screen, topmost, modal window titled with the
// tool's window name and returns when it closes. A tool whose window exists
// already is not opened again.

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace kitbag::tools {

// True when a top-level window whose class name and title are both `name`
// exists ("RulerMainWnd", "CProtratorMain", "Magnifyer", "ScreenshotsWnd").
bool ToolWindowExists(const std::string& name);

// 1 when the tool ran, 0 when its window exists already or cannot be made.
int OpenRuler(crest::win::Hwnd owner = 0);
int OpenProtractor(crest::win::Hwnd owner = 0);
int OpenMagnifier(crest::win::Hwnd owner = 0);

// The region screenshot over the folder `folder`: the window's output text
// (the saved file's path after a finish, empty otherwise), or nothing when
// its window exists already or cannot be made.
std::optional<std::string> TakeRegionScreenshot(crest::win::Hwnd owner, const std::string& folder);

// For callers that make the existence check themselves (the palette): build
// the tool window, run its modal loop and return its result, -1 when the
// window cannot be made. The screenshot reads its folder from `text` and
// writes its output text back into it.
int RunRuler(crest::win::Hwnd owner = 0);
int RunProtractor(crest::win::Hwnd owner = 0);
int RunMagnifier(crest::win::Hwnd owner = 0);
int RunRegionScreenshot(crest::win::Hwnd owner, std::string* text);

}  // namespace kitbag::tools
