#include "platform/ui/native_child_window.h"

#include <QWidget>

#include "native_window_tracker.h"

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

QWidget* NativeChildWindow::MakeWidget(QWidget* parent) {
    auto* surface = new NativeSurface(parent);
    // Its tracker tells the layer when the id comes and goes.
    TrackNativeWindow(*surface, GetHWND());
    return surface;
}

}  // namespace crest::ui
