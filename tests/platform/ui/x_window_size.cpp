/*
 * Reads a window's size over a connection of its own, with Xlib's process-wide error handler
 * replaced meanwhile, since the default one ends the program on a bad window id.
 */
#include "x_window_size.h"

#include <X11/Xlib.h>

namespace crest::ui::test {
namespace {

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XWindowSize(const std::string& display, std::uint64_t id, int& width, int& height) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);  // a gone window is an answer
    XWindowAttributes attributes{};
    const bool ok = XGetWindowAttributes(d, static_cast<Window>(id), &attributes) != 0;
    // Any error still on its way arrives here, before the previous handler returns.
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    width = attributes.width;
    height = attributes.height;
    return ok;
}

}  // namespace crest::ui::test
