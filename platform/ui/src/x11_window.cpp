#include "x11_window.h"

// Qt before Xlib: Xlib's macros (Bool, Status) break Qt's headers.
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

namespace crest::ui {
namespace {

Display* XDisplay() {
    // qGuiApp is null before the application object exists.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

unsigned long NativeId(QWidget* widget) {
    if (widget == nullptr) return 0;
    // The window's own platform window: QWidget::winId can still name the
    // one Qt replaced (as it does when the alpha channel changes).
    if (QWindow* window = widget->windowHandle(); window != nullptr && window->handle() != nullptr)
        return static_cast<unsigned long>(window->winId());
    return static_cast<unsigned long>(widget->winId());
}

bool OnX11() { return QGuiApplication::platformName() == "xcb" && XDisplay() != nullptr; }

bool CompositorRunning() {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr) return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

bool Viewable(QWidget* widget) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    const unsigned long id = NativeId(widget);
    if (display == nullptr || id == 0) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, static_cast<::Window>(id), &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void SyncX() {
    if (Display* display = OnX11() ? XDisplay() : nullptr) XSync(display, False);
}

bool WindowManagerRunning() {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool runs = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        runs = type == XA_WINDOW && count == 1;
        XFree(data);
    }
    return runs;
}

void MarkSkipTaskbar(QWidget* widget) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    const ::Window id = static_cast<::Window>(NativeId(widget));
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};
    // Keep what the property holds (Qt merges its own states in as it maps).
    std::vector<Atom> atoms;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, id, state, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_ATOM && format == 32) {
            const auto* held = reinterpret_cast<const Atom*>(data);
            atoms.assign(held, held + count);
        }
        XFree(data);
    }
    for (Atom a : wanted)
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XFlush(display);
}

namespace {

void SetShape(QWidget* widget, int kind, const QRegion& region) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    std::vector<XRectangle> rects;
    rects.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& r : region)
        rects.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()),
                         static_cast<unsigned short>(r.width()),
                         static_cast<unsigned short>(r.height())});
    XShapeCombineRectangles(display, static_cast<::Window>(NativeId(widget)), kind, 0, 0,
                            rects.data(), static_cast<int>(rects.size()), ShapeSet, YXBanded);
    XFlush(display);
}

void ClearShape(QWidget* widget, int kind) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    XShapeCombineMask(display, static_cast<::Window>(NativeId(widget)), kind, 0, 0, None, ShapeSet);
    XFlush(display);
}

}  // namespace

void SetTransientFor(QWidget* widget, QWidget* below) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr || below == nullptr) return;
    XSetTransientForHint(display, static_cast<::Window>(NativeId(widget)),
                         static_cast<::Window>(NativeId(below)));
    XFlush(display);
}

unsigned long TransientFor(QWidget* widget) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return 0;
    ::Window held = None;
    if (XGetTransientForHint(display, static_cast<::Window>(NativeId(widget)), &held) == 0)
        return 0;
    return static_cast<unsigned long>(held);
}

void RestoreTransientFor(QWidget* widget, unsigned long window) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    const ::Window id = static_cast<::Window>(NativeId(widget));
    if (window != 0)
        XSetTransientForHint(display, id, static_cast<::Window>(window));
    else
        XDeleteProperty(display, id, XA_WM_TRANSIENT_FOR);
    XFlush(display);
}

namespace {

class MappingFilter final : public QAbstractNativeEventFilter {
  public:
    explicit MappingFilter(void (*seen)(unsigned long, bool)) : seen_(seen) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_MAP_NOTIFY)
            seen_(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window, true);
        else if (kind == XCB_UNMAP_NOTIFY)
            seen_(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window, false);
        return false;
    }

  private:
    void (*seen_)(unsigned long, bool);
};

}  // namespace

void WatchMapping(void (*seen)(unsigned long window, bool mapped)) {
    static bool installed = false;  // GUI thread only
    if (installed || !OnX11()) return;
    installed = true;
    // Lives as long as the application: Qt keeps no ownership of filters.
    static MappingFilter* filter = new MappingFilter(seen);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

namespace {

// Puts ids[first] at the top of its siblings, or keeps it where it stands
// (first == 1: ids[0] is the window the others go below, left in place), and
// the rest right below it in order.
void StackInOrder(Display* display, std::vector<::Window>& ids, std::size_t first) {
    if (ids.size() <= first) return;
    if (first == 0) XRaiseWindow(display, ids.front());
    if (ids.size() > 1) XRestackWindows(display, ids.data(), static_cast<int>(ids.size()));
}

// Asks the window manager to raise `window` to the top of its layer
// (_NET_RESTACK_WINDOW, as a pager asks, so that it is not refused as a
// window taking the focus from another). No sibling: openbox ends on a
// request that names one.
void AskRaise(Display* display, ::Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_RESTACK_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // source: a pager
    e.xclient.data.l[1] = None;
    e.xclient.data.l[2] = Above;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

}  // namespace

void RestackNative(const std::vector<QWidget*>& topFirst) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || topFirst.empty()) return;
    std::vector<::Window> ids;
    for (QWidget* w : topFirst)
        if (const unsigned long id = NativeId(w)) ids.push_back(static_cast<::Window>(id));
    if (ids.empty()) return;
    if (WindowManagerRunning()) {
        // The windows are the window manager's to stack (a raise of one of
        // them may be refused): each raised in turn from the bottom up.
        // A pop-up (a menu, a completion list) is no window of theirs: it is
        // raised itself.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, *it, &attributes) != 0 &&
                attributes.override_redirect)
                XRaiseWindow(display, *it);
            else
                AskRaise(display, *it);
        }
    } else {
        StackInOrder(display, ids, 0);
    }
    XFlush(display);
}

namespace {

// The child of the root that holds `window`: its frame under a window
// manager that frames it, else the window itself (None when it is gone).
::Window TopLevelOf(Display* display, ::Window window) {
    const ::Window root = DefaultRootWindow(display);
    for (int depth = 0; window != None && depth < 16; ++depth) {
        ::Window rootOut = None, parent = None;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &rootOut, &parent, &children, &count) == 0) return None;
        if (children != nullptr) XFree(children);
        if (parent == root) return window;
        window = parent;
    }
    return None;
}

}  // namespace

void RestackUnmanaged(const std::vector<QWidget*>& topFirst, QWidget* under) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || topFirst.empty()) return;
    std::vector<::Window> ids;
    if (under != nullptr && Viewable(under))
        if (const ::Window top = TopLevelOf(display, static_cast<::Window>(NativeId(under))))
            ids.push_back(top);
    const bool belowOther = !ids.empty();
    for (QWidget* w : topFirst)
        if (const unsigned long id = NativeId(w)) ids.push_back(static_cast<::Window>(id));
    StackInOrder(display, ids, belowOther ? 1 : 0);
    XFlush(display);
}

void SetInputShape(QWidget* widget, const QRegion& region) { SetShape(widget, ShapeInput, region); }

void ClearInputShape(QWidget* widget) { ClearShape(widget, ShapeInput); }

void SetBoundingShape(QWidget* widget, const QRegion& region) {
    SetShape(widget, ShapeBounding, region);
}

void ClearBoundingShape(QWidget* widget) { ClearShape(widget, ShapeBounding); }

}  // namespace crest::ui
