#pragma once
// The X screen as a user meets it: the pointer and keys (XTest), what the
// root window shows, and the stacking of the top-level windows. Xlib stays
// in the source file, away from Qt's headers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "harness/x_window.h"

namespace desktop {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// A top-level window of the screen, the client inside a window manager's
// frame where there is one.
struct StackedWindow {
    std::uint64_t id = 0;  // the client's own window
    std::string title;     // _NET_WM_NAME, else WM_NAME
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
    int pid = 0;  // _NET_WM_PID, 0 when unset
};

class XScreen {
  public:
    // Opens `display`; ok() is false (and error() says why) without the
    // display or its XTest extension.
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void MoveTo(ScreenPoint p);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(ScreenPoint p);
    // A stroke with the left button held: down at the first point, through
    // the others one event each, paced as a pen at `hertz` reports, up at the last.
    void Stroke(const std::vector<ScreenPoint>& points, int hertz = 240);
    // Types printable ASCII text as key presses (Shift where the key needs it).
    void Type(const std::string& text);
    // Presses and releases a key named as X names keys ("Return", "Escape").
    void Key(const std::string& keysym_name);
    // A key pressed while `modifier` is held ("Control_L", "a").
    void Chord(const std::string& modifier, const std::string& keysym_name);

    // Gives the root window a wallpaper that no window's pixels match by
    // chance (a gradient over the whole screen), also for a compositor
    // (_XROOTPMAP_ID), and waits (bounded) until the screen shows it; false
    // when it did not. It stays while this connection stays open.
    bool SetWallpaper();
    // What the root window shows now, the whole screen.
    crest::harness::Grab GrabRoot();
    // The pixels (0xRRGGBB) of the root's row `y` from `x`, `width` of them,
    // read on this connection (quick enough to poll); empty when the read failed.
    std::vector<std::uint32_t> RootRow(int x, int y, int width);
    // The top-level windows, the lowest first.
    std::vector<StackedWindow> Stacking();
    // The top-level window (its client) that a press at `p` reaches: the
    // highest mapped one whose input shape holds the point; its window
    // manager's frame where the frame takes the press and the client does
    // not; 0 for the root.
    std::uint64_t WindowAt(ScreenPoint p);
    // The top-level window (its client) that holds window `id`; 0 when none.
    std::uint64_t TopLevelOf(std::uint64_t id);
    std::string TitleOf(std::uint64_t id);
    // A window manager that says so (_NET_SUPPORTING_WM_CHECK), and a
    // compositor that holds the screen's compositing selection.
    bool HasWindowManager();
    bool HasCompositor();

  private:
    void Flush();

    void* display_ = nullptr;
    std::string name_;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
};

// The stacking as text, the top first, mapped windows alone: "title (x,y
// w x h)" a line each; for failure messages.
std::string StackingText(const std::vector<StackedWindow>& stack);

}  // namespace desktop
