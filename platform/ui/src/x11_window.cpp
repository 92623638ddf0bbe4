/*
 * Sets window manager hints and pointer input regions through Xlib, using the display connection
 * Qt already holds. Each public call that changes a window first checks for X11 and a widget,
 * returns quietly if either is lacking, and ends with a flush so that the requests leave Xlib's
 * buffer at once.
 */
#include "x11_window.h"

// Qt before Xlib: Xlib's macros (Bool, Status) break Qt's headers.
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace crest::ui {
namespace {

Display* XDisplay() {
    // qGuiApp is null before the application object exists.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool OnX11() { return QGuiApplication::platformName() == "xcb" && XDisplay() != nullptr; }

void MarkSkipTaskbar(QWidget* widget) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    // winId creates the native window if the widget has none yet.
    const ::Window id = static_cast<::Window>(widget->winId());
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
        // Xlib hands out format 32 items as longs, the size of Atom, so the cast below also holds
        // on 64-bit systems. Anything else counts as an empty list.
        if (type == XA_ATOM && format == 32) {
            const auto* held = reinterpret_cast<const Atom*>(data);
            atoms.assign(held, held + count);
        }
        XFree(data);
    }
    // Adding only missing atoms keeps repeated calls from growing the list.
    for (Atom a : wanted)
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    XChangeProperty(display, id, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
    XFlush(display);
}

// An empty region yields zero rectangles, which sets an empty input shape: the whole window then
// lets the pointer through.
void SetInputShape(QWidget* widget, const QRegion& region) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    std::vector<XRectangle> rects;
    rects.reserve(static_cast<std::size_t>(region.rectCount()));
    for (const QRect& r : region)
        rects.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()),
                         static_cast<unsigned short>(r.width()),
                         static_cast<unsigned short>(r.height())});
    // Unsorted promises the server nothing about the order of the rectangles.
    XShapeCombineRectangles(display, static_cast<::Window>(widget->winId()), ShapeInput, 0, 0,
                            rects.data(), static_cast<int>(rects.size()), ShapeSet, Unsorted);
    XFlush(display);
}

void ClearInputShape(QWidget* widget) {
    Display* display = OnX11() ? XDisplay() : nullptr;
    if (display == nullptr || widget == nullptr) return;
    // A mask of None removes the input shape and restores the default region, unlike an empty
    // rectangle list, which would block all input.
    XShapeCombineMask(display, static_cast<::Window>(widget->winId()), ShapeInput, 0, 0, None,
                      ShapeSet);
    XFlush(display);
}

}  // namespace crest::ui
