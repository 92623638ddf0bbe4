/*
 * Asks an X server about window properties, stacking, shapes, depth and pixels, and plays a left
 * click on it. Each exported function opens its own connection by display name and closes it
 * before returning, so calls share no state and may name different servers. When the display does
 * not open, the caller gets an empty list or string, false, 0, or -1 for a stack index.
 */
#include "x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace crest::ui::test {
namespace {

// Closes the connection on every return path of its user. d is null when the display cannot be
// opened and must be tested before the first request.
struct Connection {
    explicit Connection(const std::string& name) : d(XOpenDisplay(name.c_str())) {}
    ~Connection() {
        if (d) XCloseDisplay(d);
    }
    Display* d;
};

}  // namespace

std::vector<std::string> XAtomProperty(const std::string& display, std::uint64_t window,
                                       const std::string& property) {
    Connection x(display);
    std::vector<std::string> out;
    if (!x.d) return out;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.d, static_cast<Window>(window),
                           XInternAtom(x.d, property.c_str(), False), 0, 1024, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success)
        return out;
    if (data && type == XA_ATOM && format == 32) {
        // Xlib hands over format 32 data as an array of long, 8 bytes an item on 64-bit Linux, so
        // it is read as Atom and not as a 32-bit integer.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(x.d, atoms[i]);
            if (name) out.emplace_back(name);
            XFree(name);
        }
    }
    if (data) XFree(data);
    return out;
}

std::string XWindowTitle(const std::string& display, std::uint64_t window) {
    Connection x(display);
    if (!x.d) return "";
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(x.d, static_cast<Window>(window),
                           XInternAtom(x.d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(x.d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // UTF8_STRING data has format 8, so count is the length in bytes, at most 4 * 1024 = 4096.
        out.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return out;
}

bool XClickAt(const std::string& display, int x, int y) {
    Connection c(display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!c.d || !XTestQueryExtension(c.d, &event, &error, &major, &minor)) return false;
    XTestFakeMotionEvent(c.d, DefaultScreen(c.d), x, y, 0);
    XTestFakeButtonEvent(c.d, 1, True, 0);
    XTestFakeButtonEvent(c.d, 1, False, 0);
    // Requests are buffered on the client side; this waits until the server has processed all
    // three.
    XSync(c.d, False);
    return true;
}

namespace {

// Searches the tree below top depth first, since a window manager may put the wanted window inside
// a frame. A failed query counts as not found.
bool Holds(Display* d, Window top, Window wanted) {
    if (top == wanted) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, top, &root, &parent, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) found = Holds(d, children[i], wanted);
    if (children) XFree(children);
    return found;
}

}  // namespace

int XStackIndex(const std::string& display, std::uint64_t window) {
    Connection x(display);
    if (!x.d) return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x.d, DefaultRootWindow(x.d), &root, &parent, &children, &count) == 0) return -1;
    int index = -1;
    for (unsigned int i = 0; i < count && index < 0; ++i) {
        XWindowAttributes attrs;
        // Hidden children are passed over but still counted: with a hidden child at 0 and the
        // window's frame at 1, the result is 1.
        if (XGetWindowAttributes(x.d, children[i], &attrs) == 0 || attrs.map_state != IsViewable)
            continue;
        if (Holds(x.d, children[i], static_cast<Window>(window))) index = static_cast<int>(i);
    }
    if (children) XFree(children);
    return index;
}

std::uint32_t XRootPixel(const std::string& display, int x, int y) {
    Connection c(display);
    if (!c.d) return 0;
    XImage* image = XGetImage(c.d, DefaultRootWindow(c.d), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    // Drops the byte above the colour: 0xFF112233 becomes 0x112233.
    const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xffffffu;
    XDestroyImage(image);
    return pixel;
}

namespace {

bool ShapeHolds(const std::string& display, std::uint64_t window, int kind, int x, int y) {
    Connection c(display);
    if (!c.d) return false;
    int count = 0, ordering = 0;
    XRectangle* rects =
        XShapeGetRectangles(c.d, static_cast<Window>(window), kind, &count, &ordering);
    bool holds = false;
    // Right and bottom edges are exclusive: x = 10 with width 5 holds 10 to 14. An empty shape has
    // no rectangles and holds no point.
    for (int i = 0; i < count && !holds; ++i)
        holds = x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width &&
                y < rects[i].y + rects[i].height;
    if (rects) XFree(rects);
    return holds;
}

}  // namespace

bool XShowsAt(const std::string& display, std::uint64_t window, int x, int y) {
    return ShapeHolds(display, window, ShapeBounding, x, y);
}

bool XTakesInputAt(const std::string& display, std::uint64_t window, int x, int y) {
    return ShapeHolds(display, window, ShapeInput, x, y);
}

int XWindowDepth(const std::string& display, std::uint64_t window) {
    Connection c(display);
    XWindowAttributes attrs;
    if (!c.d || XGetWindowAttributes(c.d, static_cast<Window>(window), &attrs) == 0) return 0;
    return attrs.depth;
}

}  // namespace crest::ui::test
