#include "platform/gfx/capture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace crest::gfx {

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QImage CaptureScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return QImage();
    // Window id 0 is the whole screen: the root window under X11, and on the
    // offscreen platform the picture of every window that has been drawn.
    return screen->grabWindow(0).toImage();
}

QImage CaptureWindow(QWindow* window) {
    if (window == nullptr || window->screen() == nullptr) return QImage();
    return window->screen()->grabWindow(window->winId()).toImage();
}

}  // namespace crest::gfx
