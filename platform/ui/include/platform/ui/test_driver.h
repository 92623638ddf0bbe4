#pragma once
// Test helpers that drive skinned windows like a user, with no display:
// click, type into and hover a control by name, click at a screen point
// (delivered to whichever of our windows takes it there), and grab a window.

#include <QImage>
#include <QPoint>
#include <string>

#include "platform/ui/skinned_window.h"

namespace crest::ui::testing {

// Presses and releases the left button in the middle of the named control.
// False when no shown control has that name.
bool Click(SkinnedWindow& window, const std::string& name);
// Presses and releases at a window point.
void ClickAt(SkinnedWindow& window, QPoint pt);
// Moves the mouse over the named control.
bool Hover(SkinnedWindow& window, const std::string& name);
// Clicks the named control (to focus it) and types the text.
bool Type(SkinnedWindow& window, const std::string& name, const std::string& text);
void PressKey(SkinnedWindow& window, int qtKey);
// Delivers a click at a screen point to the top window that takes it there
// (hidden, alpha-0, colour-keyed and transparent pixels let it through).
// Returns the window that got it, or nullptr.
SkinnedWindow* ClickScreen(QPoint screenPt);
// The window as drawn; SaveGrab writes it as a PNG.
QImage Grab(SkinnedWindow& window);
bool SaveGrab(SkinnedWindow& window, const std::string& pngPath);
// Runs queued Qt events and posted window messages.
void ProcessEvents();

}  // namespace crest::ui::testing
