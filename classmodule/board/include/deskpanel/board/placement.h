#pragma once
// Where the exports put their windows.

#include <optional>

#include "platform/win/types.h"

namespace deskpanel {

// The host main window's rectangle: "Aulora", else "CorvelBrightdesk";
// nullopt when neither exists.
std::optional<crest::win::Rect> HostMainWindowRect();

// A width x height rectangle centred on `host` as the exports centre their
// pickers: x = (left + right - width) / 2, y = (top + bottom - height) / 2,
// integer division; an all-zero host without a host window.
crest::win::Rect CentredOn(const std::optional<crest::win::Rect>& host, int width, int height);

// Centred on a screen of that size: ((screen - size) / 2) per axis.
crest::win::Rect CentredOnScreen(int screenWidth, int screenHeight, int width, int height);

// The whole screen of the module's size at load.
crest::win::Rect FullScreen(int screenWidth, int screenHeight);

// The Normal pen's tool bar: 455 x 64, centred at the bottom of the screen.
crest::win::Rect NormalPenBarRect(int screenWidth, int screenHeight);

}  // namespace deskpanel
