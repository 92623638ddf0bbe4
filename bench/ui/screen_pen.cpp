/*
 * Drives the pointer and reads root window pixels over one X connection, so the server handles a
 * read after the motions and button events sent before it. Moving, pressing and reading need a
 * constructor that succeeded, so check ok() first.
 */
#include "screen_pen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace crest::bench {
namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// A read that fails (the screen changing size) is an empty row, not the end
// of the process (Xlib's default handler exits).
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

ScreenPen::ScreenPen(const std::string& display) {
    // The handler is process-wide and stays installed after this object is gone.
    XSetErrorHandler(IgnoreXErrors);
    Display* d = XOpenDisplay(display.c_str());
    if (d == nullptr) {
        error_ = "cannot open the display " + display;
        return;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        error_ = "the display " + display + " has no XTest extension";
        XCloseDisplay(d);
        return;
    }
    // Set only once both checks pass, so after a failure the destructor has nothing to close.
    display_ = d;
}

ScreenPen::~ScreenPen() {
    if (display_ != nullptr) XCloseDisplay(D(display_));
}

void ScreenPen::MoveTo(int x, int y) {
    // CurrentTime is 0, which XTest takes as a delay of no milliseconds.
    XTestFakeMotionEvent(D(display_), DefaultScreen(D(display_)), x, y, CurrentTime);
    XFlush(D(display_));
}

void ScreenPen::Press() {
    XTestFakeButtonEvent(D(display_), 1, True, CurrentTime);
    XFlush(D(display_));
}

void ScreenPen::Release() {
    XTestFakeButtonEvent(D(display_), 1, False, CurrentTime);
    XFlush(D(display_));
}

std::vector<std::uint32_t> ScreenPen::Row(int x, int y, int width) {
    Display* d = D(display_);
    // Blocks for the server's reply; a span reaching off the screen is an X error and yields null.
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), 1,
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> row;
    if (image == nullptr) return row;
    row.reserve(static_cast<std::size_t>(width));
    // The mask keeps the low 24 bits: 0xFF102030 becomes 0x102030.
    for (int i = 0; i < width; ++i)
        row.push_back(static_cast<std::uint32_t>(XGetPixel(image, i, 0)) & 0xFFFFFF);
    XDestroyImage(image);
    return row;
}

}  // namespace crest::bench
