/*
 * Creates a plain X11 window for tests and reads window contents back as pixels. TestXWindow keeps
 * its own connection open, which also keeps its window alive, while CaptureXWindow opens a short
 * connection to read a window known only by its id. Both share Read, and an empty Grab means that
 * no image was obtained.
 */
#include "harness/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace crest::harness {

TestXWindow::TestXWindow(const std::string& display, int width, int height)
    : width_(width), height_(height) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    display_ = d;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, BlackPixel(d, 0));
    XMapWindow(d, w);
    // Waits until the server has handled both requests, so the id is valid for other connections
    // as well.
    XSync(d, False);
    id_ = w;
}

TestXWindow::~TestXWindow() {
    // Closing the connection also destroys the window, so it needs no call of its own.
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

namespace {

Grab Read(Display* d, Window window, int width, int height) {
    Grab grab;
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return grab;
    grab.width = width;
    grab.height = height;
    grab.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow each other from the top: with width 4, pixel (1, 2) is at 2 * 4 + 1 = 9.
            // The mask keeps the low 24 bits, so unused high bits cannot upset a comparison.
            grab.pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return grab;
}

}  // namespace

Grab TestXWindow::Capture() const {
    return Read(static_cast<Display*>(display_), static_cast<Window>(id_), width_, height_);
}

Grab CaptureXWindow(const std::string& display, std::uint64_t id, int width, int height) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return {};
    Grab grab = Read(d, static_cast<Window>(id), width, height);
    XCloseDisplay(d);
    return grab;
}

}  // namespace crest::harness
