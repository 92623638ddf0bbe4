/*
 * Opens a black X window on the named display and reads its pixels back, with one connection in
 * display_ serving the constructor, Capture and the destructor.
 */
#include "test_x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace crest::cast::testing {

TestXWindow::TestXWindow(const std::string& display, int width, int height)
    : width_(width), height_(height) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    display_ = d;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, BlackPixel(d, 0));
    XMapWindow(d, w);
    // Waits until the server has handled both requests, so the window exists before other
    // connections are given its id.
    XSync(d, False);
    id_ = w;
}

TestXWindow::~TestXWindow() {
    // Closing the connection also destroys the window, as X frees a client's resources with it.
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

Grab TestXWindow::Capture() const {
    Grab grab;
    auto* d = static_cast<Display*>(display_);
    XImage* image = XGetImage(d, static_cast<Window>(id_), 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    // A failed read gives an empty Grab.
    if (!image) return grab;
    grab.width = width_;
    grab.height = height_;
    grab.pixels.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Rows lie one after another; the mask keeps 0xRRGGBB.
            grab.pixels[static_cast<std::size_t>(y) * width_ + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return grab;
}

}  // namespace crest::cast::testing
