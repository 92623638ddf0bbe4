#include "platform/ui/native_child_window.h"

#include <QWidget>

#include "native_window_tracker.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace crest::ui {
namespace {

// A widget with a native window of its own that Qt never paints into.
class NativeSurface final : public QWidget {
  public:
    explicit NativeSurface(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
        setCursor(Qt::ArrowCursor);
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

NativeChildWindow::~NativeChildWindow() { Destroy(); }

win::Hwnd NativeChildWindow::Create(SkinnedWindow& parent, const std::string& className,
                                    const std::string& title) {
    CheckGuiThread("NativeChildWindow::Create");
    if (hwnd_ != 0) return hwnd_;
    if (parent.GetHWND() == 0 || parent.HostWidget() == nullptr) return 0;
    win::WindowSpec spec;
    spec.class_name = className;
    spec.title = title;
    spec.parent = parent.GetHWND();
    spec.visible = true;
    const win::Hwnd h = win::CreateWindow(spec, this);
    if (h == 0) return 0;
    hwnd_ = h;
    widget_ = new NativeSurface(parent.HostWidget());
    TrackNativeWindow(*widget_, hwnd_);
    Place();
    return hwnd_;
}

void NativeChildWindow::Destroy() {
    if (hwnd_ != 0) win::DestroyWindow(hwnd_);
}

void NativeChildWindow::Place() {
    if (!widget_ || hwnd_ == 0) return;
    const auto info = win::GetWindowInfo(hwnd_);
    if (!info) return;
    widget_->setGeometry(info->rect.x, info->rect.y, info->rect.width, info->rect.height);
    widget_->setEnabled(info->enabled);
    widget_->setVisible(info->visible);
}

win::Lresult NativeChildWindow::Handle(win::Message& m) {
    switch (m.id) {
        case win::kWmWindowPosChanged:
        case win::kWmShowWindow:
        case win::kWmEnable:
            Place();
            return 0;
        default:
            return win::DefWindowProc(m);
    }
}

void NativeChildWindow::OnFinalMessage(win::Hwnd) {
    hwnd_ = 0;
    if (widget_) {
        widget_->hide();
        widget_->deleteLater();  // its tracker tells the layer the id is gone
    }
    widget_ = nullptr;
}

}  // namespace crest::ui
