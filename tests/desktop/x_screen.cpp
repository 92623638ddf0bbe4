/*
 * Drives an X display through one Xlib connection: it sends pointer and key events with XTest,
 * reads pixels back from the root window and walks the window tree. The other methods use display_
 * without a check, so ok() must be true before they are called. Input methods end in Flush, which
 * keeps a test's steps in order on the server. Stacking, WindowAt and TopLevelOf start from the
 * root's direct children or climb to them, then use TitledWindow to get from a window manager's
 * frame to its client.
 */
#include "x_screen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "harness/wait_until.h"

namespace desktop {
namespace {

// The header keeps the connection as void* so that it needs no Xlib types; this turns it back.
Display* D(void* d) { return static_cast<Display*>(d); }

// The bytes of a window property of `type`, or empty.
std::string Property(Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string out;
    // The length is in 32-bit units, so at most 16384 bytes are read and a longer value is cut.
    // Data of another type is not used but still has to be freed.
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items over as longs.
        const std::size_t item = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        if (actual == type) out.assign(reinterpret_cast<const char*>(data), count * item);
        XFree(data);
    }
    return out;
}

// WM_NAME counts only when its type is STRING; with any other encoding the window passes for
// untitled.
std::string Title(Display* d, Window w) {
    std::string title = Property(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    if (title.empty()) title = Property(d, w, "WM_NAME", XA_STRING);
    return title;
}

// The window that holds a title at or below `w` (a window manager's frame
// holds its client), breadth first; `w` itself when none does.
Window TitledWindow(Display* d, Window w, int depth = 3) {
    // Each round looks at one level of the tree, so depth 3 covers `w` and three levels below it.
    // Among several titled windows the one nearest to `w` wins.
    std::vector<Window> level{w};
    for (int i = 0; i <= depth && !level.empty(); ++i) {
        std::vector<Window> next;
        for (Window candidate : level) {
            if (!Title(d, candidate).empty()) return candidate;
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(d, candidate, &root, &parent, &children, &count) != 0) {
                next.insert(next.end(), children, children + count);
                if (children != nullptr) XFree(children);
            }
        }
        level = std::move(next);
    }
    return w;
}

// Whether the input shape of `w` holds the window point (x, y).
bool TakesInputAt(Display* d, Window w, int x, int y) {
    int count = 0, ordering = 0;
    // The rectangles are relative to the window's origin. A window with an empty input shape has
    // none, so it takes no press anywhere.
    XRectangle* rects = XShapeGetRectangles(d, w, ShapeInput, &count, &ordering);
    bool inside = false;
    for (int i = 0; i < count && !inside; ++i)
        inside = x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width &&
                 y < rects[i].y + rects[i].height;
    if (rects != nullptr) XFree(rects);
    return inside;
}

// Windows come and go while they are looked at: a request on one that just
// went fails, and each call checks its result, so the failure is no reason to
// end the process (Xlib's default handler exits).
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& display) : name_(display) {
    // Xlib has one error handler for the whole process, so this also covers its other connections
    // and stays in place after this object is gone.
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
    // Set only once both checks have passed, so ok() is never true for a display without XTest.
    display_ = d;
    width_ = DisplayWidth(d, DefaultScreen(d));
    height_ = DisplayHeight(d, DefaultScreen(d));
}

XScreen::~XScreen() {
    if (display_ != nullptr) XCloseDisplay(D(display_));
}

// XSync waits until the server has handled the requests, where XFlush would only send them. It
// does not wait for the programs that receive the events.
void XScreen::Flush() { XSync(D(display_), False); }

void XScreen::MoveTo(ScreenPoint p) {
    // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so the
    // event happens at once.
    XTestFakeMotionEvent(D(display_), DefaultScreen(D(display_)), p.x, p.y, CurrentTime);
    Flush();
}

void XScreen::Press(int button) {
    XTestFakeButtonEvent(D(display_), static_cast<unsigned>(button), True, CurrentTime);
    Flush();
}

void XScreen::Release(int button) {
    XTestFakeButtonEvent(D(display_), static_cast<unsigned>(button), False, CurrentTime);
    Flush();
}

void XScreen::Click(ScreenPoint p) {
    MoveTo(p);
    Press();
    Release();
}

void XScreen::Stroke(const std::vector<ScreenPoint>& points, int hertz) {
    if (points.empty()) return;
    // At 240 hertz the period is 4166 microseconds; a rate of zero or below falls back to 240.
    const auto period = std::chrono::microseconds(1'000'000 / (hertz > 0 ? hertz : 240));
    MoveTo(points.front());
    Press();
    auto next = std::chrono::steady_clock::now();
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Times are counted from the start of the stroke, not from the last event, so the time
        // spent in each MoveTo does not add up and slow the pace.
        next += period;
        std::this_thread::sleep_until(next);
        MoveTo(points[i]);
    }
    Release();
}

void XScreen::Type(const std::string& text) {
    Display* d = D(display_);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (const char c : text) {
        // Printable ASCII characters are their own keysyms.
        const auto sym = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, sym);
        // A character that no key of the current layout produces is left out without an error.
        if (code == 0) continue;
        // Compares with what the key gives unshifted: for 'A' the key gives 'a', so Shift is held,
        // while for 'a' both agree and it is not.
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
        Flush();
    }
}

// An unknown name has no key code and does nothing. Shift is not added, so "A" presses the same
// key as "a".
void XScreen::Key(const std::string& keysym_name) {
    Display* d = D(display_);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym_name.c_str()));
    if (code == 0) return;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    Flush();
}

void XScreen::Chord(const std::string& modifier, const std::string& keysym_name) {
    Display* d = D(display_);
    const KeyCode held = XKeysymToKeycode(d, XStringToKeysym(modifier.c_str()));
    // Without a key for the modifier nothing is pressed, so the second key never arrives alone.
    // The modifier goes up after Key in any case, or it would stay held for later input.
    if (held == 0) return;
    XTestFakeKeyEvent(d, held, True, CurrentTime);
    Key(keysym_name);
    XTestFakeKeyEvent(d, held, False, CurrentTime);
    Flush();
}

bool XScreen::SetWallpaper() {
    Display* d = D(display_);
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const unsigned depth = static_cast<unsigned>(DefaultDepth(d, screen));
    // Freed only on the failure below. After that the root's properties name this pixmap for other
    // clients, so it has to live as long as the connection.
    const Pixmap wallpaper = XCreatePixmap(d, root, static_cast<unsigned>(width_),
                                           static_cast<unsigned>(height_), depth);
    // Read only to get an XImage laid out for this depth; the pixmap's contents are undefined
    // here, and each pixel is overwritten below.
    XImage* image = XGetImage(d, wallpaper, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (image == nullptr) {
        XFreePixmap(d, wallpaper);
        return false;
    }
    const auto colour = [this](int x, int y) -> unsigned long {
        // Red grows to the right and green downwards: the top-left pixel is (40, 60, 150), and on
        // a 1920x1080 screen the bottom-right one is (219, 219, 150).
        const unsigned long red = 40 + 180 * x / width_, green = 60 + 160 * y / height_;
        return (red << 16) | (green << 8) | 150;
    };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) XPutPixel(image, x, y, colour(x, y));
    GC gc = XCreateGC(d, wallpaper, 0, nullptr);
    XPutImage(d, wallpaper, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width_),
              static_cast<unsigned>(height_));
    XFreeGC(d, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(d, root, wallpaper);
    // Setting the background does not repaint what is already on the screen; clearing the root
    // does.
    XClearWindow(d, root);
    for (const char* property : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
        XChangeProperty(d, root, XInternAtom(d, property, False), XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&wallpaper), 1);
    Flush();
    // A compositor paints the new wallpaper on its next frame.
    const ScreenPoint corners[] = {{1, 1}, {width_ - 2, height_ - 2}};
    // Opposite corners must both match exactly, so a screen painted only in part does not pass. A
    // grab of another width is not read and is tried again.
    return crest::harness::WaitUntil(
        [&] {
            const crest::harness::Grab grab = GrabRoot();
            if (grab.width != width_) return false;
            for (const ScreenPoint& p : corners)
                if (grab.at(p.x, p.y) != colour(p.x, p.y)) return false;
            return true;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(50));
}

crest::harness::Grab XScreen::GrabRoot() {
    return crest::harness::CaptureXWindow(name_, DefaultRootWindow(D(display_)), width_, height_);
}

std::vector<std::uint32_t> XScreen::RootRow(int x, int y, int width) {
    Display* d = D(display_);
    // A rectangle that reaches outside the root is an X error; with the handler that ignores
    // errors it comes back as a null image and so as an empty row.
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), 1,
                              AllPlanes, ZPixmap);
    std::vector<std::uint32_t> row;
    if (image == nullptr) return row;
    row.reserve(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        row.push_back(static_cast<std::uint32_t>(XGetPixel(image, i, 0)) & 0xFFFFFF);
    XDestroyImage(image);
    return row;
}

std::vector<StackedWindow> XScreen::Stacking() {
    Display* d = D(display_);
    std::vector<StackedWindow> out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count) == 0) return out;
    // XQueryTree lists children from the bottom of the stack to the top, and this order is kept. A
    // window that went away since the query is skipped.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes top{};
        if (XGetWindowAttributes(d, children[i], &top) == 0) continue;
        const Window client = TitledWindow(d, children[i]);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(d, client, &attributes) == 0) continue;
        StackedWindow w;
        w.id = client;
        w.title = Title(d, client);
        Window child = 0;
        // The client's own x and y are relative to its frame, so its origin is translated to root
        // coordinates.
        XTranslateCoordinates(d, client, DefaultRootWindow(d), 0, 0, &w.x, &w.y, &child);
        w.width = attributes.width;
        w.height = attributes.height;
        // Both must be viewable, since either the frame or the client can be unmapped while the
        // other is not.
        w.mapped = top.map_state == IsViewable && attributes.map_state == IsViewable;
        const std::string pid = Property(d, client, "_NET_WM_PID", XA_CARDINAL);
        // Xlib stores the 32-bit value in a long, so a set property holds at least that many
        // bytes; a shorter result leaves pid at 0.
        if (pid.size() >= sizeof(long))
            w.pid = static_cast<int>(*reinterpret_cast<const long*>(pid.data()));
        out.push_back(std::move(w));
    }
    if (children != nullptr) XFree(children);
    return out;
}

std::uint64_t XScreen::WindowAt(ScreenPoint p) {
    Display* d = D(display_);
    const Window root = DefaultRootWindow(d);
    Window parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, root, &unused, &parent, &children, &count) == 0) return 0;
    std::uint64_t found = 0;
    // Runs from the top of the stack down and ends at the first window that takes the point; with
    // 3 children i is 2, 1, 0.
    for (unsigned int i = count; i-- > 0 && found == 0;) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) == 0 || a.map_state != IsViewable) continue;
        // a.x and a.y mark the outer corner of the border: for a window at x 100 with a border of
        // 2, screen x 110 is window x 8.
        const int x = p.x - a.x - a.border_width, y = p.y - a.y - a.border_width;
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
        // Lets the point fall through an overlay that takes no input to the window beneath it.
        if (!TakesInputAt(d, children[i], x, y)) continue;
        // A window manager's frame takes the press itself where its client does not.
        const Window client = TitledWindow(d, children[i]);
        int cx = 0, cy = 0;
        Window child = 0;
        XTranslateCoordinates(d, root, client, p.x, p.y, &cx, &cy, &child);
        found = client == children[i] || TakesInputAt(d, client, cx, cy) ? client : children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

std::uint64_t XScreen::TopLevelOf(std::uint64_t id) {
    Display* d = D(display_);
    const Window root = DefaultRootWindow(d);
    Window w = static_cast<Window>(id);
    // Climbs until the parent is the root, then goes down to the titled client, so a client and a
    // child deep inside it give the same id. The root has no parent, so it ends the loop with 0.
    while (w != 0) {
        Window r = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &r, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        if (parent == root) return TitledWindow(d, w);
        w = parent;
    }
    return 0;
}

// Names what WindowAt returns: 0 is the desktop, and an untitled frame is named after the client
// found inside it.
std::string XScreen::TitleOf(std::uint64_t id) {
    if (id == 0) return "the desktop";
    Display* d = D(display_);
    const std::string title = Title(d, static_cast<Window>(id));
    if (!title.empty()) return title;
    const Window client = TitledWindow(d, static_cast<Window>(id));
    return client != static_cast<Window>(id) ? "the window manager's frame of " + Title(d, client)
                                             : "an untitled window";
}

bool XScreen::HasWindowManager() {
    Display* d = D(display_);
    // Only the presence of the property is tested, not whether the window it names still exists.
    const std::string check =
        Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return check.size() >= sizeof(long);
}

bool XScreen::HasCompositor() {
    Display* d = D(display_);
    // The selection carries the screen number, "_NET_WM_CM_S0" for screen 0.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False)) != None;
}

std::string StackingText(const std::vector<StackedWindow>& stack) {
    std::string text;
    // Stacking puts the lowest window first, so the list is walked backwards to print the top one
    // first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (!it->mapped) continue;
        char id[32];
        std::snprintf(id, sizeof id, " 0x%llx", static_cast<unsigned long long>(it->id));
        text += "  " + (it->title.empty() ? std::string("(untitled)") : it->title) + id + " (" +
                std::to_string(it->x) + "," + std::to_string(it->y) + " " +
                std::to_string(it->width) + "x" + std::to_string(it->height) + ")\n";
    }
    return text;
}

}  // namespace desktop
