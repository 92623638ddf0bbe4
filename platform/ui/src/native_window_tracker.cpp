#include "native_window_tracker.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include "platform/win/native_window.h"
#include "x11_window.h"

namespace crest::ui {
namespace {

// Only X11 windows have ids that other libraries can draw into; offscreen
// and other platforms hand out numbers that name no window.
bool HasX11Windows() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A child of the widget: it goes with it, and it sees every change of the
// widget's native window (made at first show, remade when flags change).
class NativeWindowTracker final : public QObject {
  public:
    NativeWindowTracker(QWidget& widget, win::Hwnd hwnd)
        : QObject(&widget), widget_(widget), hwnd_(hwnd) {
        widget.installEventFilter(this);
        win::RegisterNativeWindow(hwnd_, [this]() -> std::uint64_t {
            if (!HasX11Windows()) return 0;
            widget_.winId();  // makes the native window when there is none yet
            return static_cast<std::uint64_t>(NativeId(&widget_));
        });
        Publish();
    }
    ~NativeWindowTracker() override { win::UnregisterNativeWindow(hwnd_); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::WinIdChange) Publish();
        return false;
    }

  private:
    void Publish() {
        const WId id = widget_.internalWinId();
        win::SetNativeWindowId(hwnd_, HasX11Windows() ? static_cast<std::uint64_t>(id) : 0);
    }

    QWidget& widget_;
    const win::Hwnd hwnd_;
};

}  // namespace

void TrackNativeWindow(QWidget& widget, win::Hwnd hwnd) {
    if (hwnd != 0) new NativeWindowTracker(widget, hwnd);  // owned by the widget
}

}  // namespace crest::ui
