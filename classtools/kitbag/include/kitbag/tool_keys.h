#pragma once
// The keys of the palette and the full-screen tools: Enter and Space are
// swallowed, Escape closes the window with result 1.

namespace crest::ui {
class SkinnedWindow;
}

namespace kitbag {

// For a window's OnKeyDown: true when the key was taken.
bool HandleToolKey(crest::ui::SkinnedWindow& window, int qt_key);

}  // namespace kitbag
