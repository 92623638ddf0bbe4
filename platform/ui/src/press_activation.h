#pragma once
// Windows shown out of the window manager's hands (override-redirect) get
// the keyboard from nobody when clicked: the window manager does not see
// them and Qt does not activate them. Once installed, a press on such a
// window of ours makes it the active window, as a click on any other window
// does; one that takes no focus (Qt::WindowDoesNotAcceptFocus) and Qt's
// pop-ups are left alone. GUI thread only; installing again does nothing.

namespace crest::ui {

void ActivateUnmanagedWindowsOnPress();

}  // namespace crest::ui
