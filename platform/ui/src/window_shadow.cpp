/*
 * Draws a shadow around a top-level widget using a separate translucent window kept beneath it. An
 * event filter on the target calls Follow on each move, resize, show or hide, and Follow matches
 * the surface's geometry, visibility and stacking to it. Changing the depth also goes through
 * Follow, while colour and transparency only need a repaint.
 */
#include "platform/ui/window_shadow.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "platform/ui/skinned_window.h"

namespace crest::ui {

// The shadow's window: rings of the colour that fade towards the outside.
class WindowShadow::Surface : public QWidget {
  public:
    explicit Surface(WindowShadow* owner)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          owner_(owner) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int depth = std::max(1, owner_->Depth());
        for (int ring = 0; ring < depth; ++ring) {
            QColor c = owner_->Color();
            // Alpha grows inwards: with transparency 100 and depth 4 the rings get 25, 50, 75 and
            // 100.
            c.setAlpha(owner_->Transparency() * (ring + 1) / depth);
            p.setPen(c);
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's width and height,
            // hence the extra -1.
            p.drawRect(rect().adjusted(ring, ring, -ring - 1, -ring - 1));
        }
    }

  private:
    WindowShadow* owner_;
};

WindowShadow::WindowShadow() = default;

WindowShadow::~WindowShadow() {
    if (target_) target_->removeEventFilter(this);
}

bool WindowShadow::Attach(SkinnedWindow& window) { return Shadow(window.Widget()); }

bool WindowShadow::Shadow(QWidget* window) {
    if (window == nullptr || !window->isWindow()) return false;
    // One shadow serves one window. Calling again with the same window just refreshes it, without
    // installing a second filter.
    if (target_ && target_ != window) return false;
    if (!surface_) surface_ = std::make_unique<Surface>(this);
    if (!target_) {
        target_ = window;
        window->installEventFilter(this);
    }
    Follow();
    return true;
}

void WindowShadow::SetDepth(int depth) {
    depth_ = std::max(0, depth);
    Follow();
}

void WindowShadow::SetColor(const QColor& colour) {
    // An invalid colour falls back to black.
    colour_ = colour.isValid() ? colour.toRgb() : QColor(0, 0, 0);
    if (surface_) surface_->update();
}

void WindowShadow::SetTransparency(int alpha) {
    transparency_ = std::clamp(alpha, 0, 255);
    if (surface_) surface_->update();
}

QWidget* WindowShadow::ShadowWidget() const { return surface_.get(); }

void WindowShadow::Follow() {
    if (!surface_ || !target_) return;
    const QRect r = target_->geometry();
    // The surface sticks out by the depth on each side: a 200x100 target at (50, 50) with depth 8
    // gives 216x116 at (42, 42).
    surface_->setGeometry(r.adjusted(-depth_, -depth_, depth_, depth_));
    // Depth 0 leaves nothing to draw, so the surface is hidden even while the target is visible.
    if (target_->isVisible() && depth_ > 0) {
        surface_->show();
        surface_->stackUnder(target_);
        target_->raise();
    } else {
        surface_->hide();
    }
    surface_->update();
}

bool WindowShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Follow();
                break;
            default:
                break;
        }
    }
    // The base returns false, so the target still receives each event.
    return QObject::eventFilter(watched, event);
}

}  // namespace crest::ui
