#pragma once
// What the tests ask of an X server directly (apart from Qt, whose headers
// do not mix with Xlib's).

#include <cstdint>
#include <string>
#include <vector>

namespace crest::ui::test {

// The names of the atoms an ATOM property of a window holds
// ("_NET_WM_STATE" -> {"_NET_WM_STATE_SKIP_TASKBAR", ...}); empty when unset.
std::vector<std::string> XAtomProperty(const std::string& display, std::uint64_t window,
                                       const std::string& property);
// The window's _NET_WM_NAME (UTF-8), else its WM_NAME.
std::string XWindowTitle(const std::string& display, std::uint64_t window);
// Moves the pointer to a screen point and clicks the left button there, as
// a user's mouse does (XTest). False without the XTest extension.
bool XClickAt(const std::string& display, int x, int y);
// Where a window stands among the root's children, bottom first (XQueryTree
// order): the index of the child that is the window or holds it (its frame
// under a window manager); -1 when it is not shown.
int XStackIndex(const std::string& display, std::uint64_t window);
// The colour (0xRRGGBB) of a screen pixel as the root shows it.
std::uint32_t XRootPixel(const std::string& display, int x, int y);
// True when the window's X bounding shape (what of it shows) holds the point
// (window coordinates); an unshaped window holds all of itself.
bool XShowsAt(const std::string& display, std::uint64_t window, int x, int y);
// The same for its input shape (what of it takes the pointer).
bool XTakesInputAt(const std::string& display, std::uint64_t window, int x, int y);
// The depth of the window's visual (32: it has an alpha channel); 0 when unknown.
int XWindowDepth(const std::string& display, std::uint64_t window);

}  // namespace crest::ui::test
