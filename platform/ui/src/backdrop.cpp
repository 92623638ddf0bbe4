#include "backdrop.h"

#include <spdlog/spdlog.h>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"
#include "x11_window.h"

namespace crest::ui {
namespace {

// How long the windows that a veil uncovered get to draw again, in two steps:
// the X server's expose events first reach this program's loop, then its
// windows' pictures reach the server.
constexpr int kSettleMs = 40;

QRect ScreenRect(const SkinnedWindow& w) {
    const win::Rect r = w.GetRect();
    return QRect(r.x, r.y, r.width, r.height);
}

}  // namespace

void Backdrop::Take(const QRect& screenRect) {
    Unveil();
    const unsigned take = ++take_;
    taking_ = true;
    area_ = screenRect;
    image_ = QImage();
    Veil();
    SyncX();
    QTimer::singleShot(kSettleMs, &timers_, [this, take] {
        if (take != take_) return;
        SyncX();
        QTimer::singleShot(kSettleMs, &timers_, [this, take] { Grab(take); });
    });
}

void Backdrop::Drop() {
    ++take_;
    taking_ = false;
    image_ = QImage();
    Unveil();
}

void Backdrop::Veil() {
    // The windows above the owner in the layer's order, that cover some of it.
    for (SkinnedWindow* w : WindowsInZOrder()) {
        if (w == &owner_) break;
        QWidget* widget = w->Widget();
        if (widget == nullptr || !widget->isWindow() || !widget->isVisible()) continue;
        if (!ScreenRect(*w).intersects(area_)) continue;
        w->SetVeiled(true);
        veiled_.push_back(w->GetHWND());
    }
}

void Backdrop::Unveil() {
    for (const win::Hwnd hwnd : std::exchange(veiled_, {}))
        if (SkinnedWindow* w = WindowFromHandle(hwnd)) w->SetVeiled(false);
}

void Backdrop::Grab(unsigned take) {
    if (take != take_) return;
    taking_ = false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        image_ = screen->grabWindow(0, area_.x(), area_.y(), area_.width(), area_.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
    Unveil();
    if (image_.isNull()) {
        // Shown over black rather than not at all.
        spdlog::warn("window \"{}\": the screen under it could not be read", owner_.GetTitle());
        image_ = QImage(area_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image_.fill(Qt::black);
    }
    owner_.BackdropTaken();
}

}  // namespace crest::ui
