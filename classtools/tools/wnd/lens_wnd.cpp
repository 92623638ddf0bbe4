#include "kitbag/tools/lens_wnd.h"

#include <QPainter>

#include "kitbag/tools/magnifier_model.h"

namespace kitbag::tools {

LensWnd::LensWnd(const crest::win::Rect& owner, int zoom, MouseSink sink)
    : PaintedWidget(Kind::kTopmostPopup), zoom_(zoom), sink_(std::move(sink)) {
    // Rounded corners of 5 x 5.
    SetCornerRadius(2.5);
    setCursor(Qt::ArrowCursor);
    resize(400, 400);
    move(owner.x + (owner.width - 400) / 2, owner.y + (owner.height - 400) / 2);
    placement_ = {x(), y(), x() + width(), y() + height()};
}

void LensWnd::TakeSnapshot(const std::function<QImage()>& grab) {
    hide();
    snapshot_ = grab ? grab() : QImage();
    show();
}

void LensWnd::Place(const Box& box) {
    placement_ = box;
    setGeometry(box.left, box.top, std::max(1, box.Width()), std::max(1, box.Height()));
    update();
}

Box LensWnd::Placement() const { return placement_; }

void LensWnd::Draw(QPainter& p) const {
    const QRect area(0, 0, std::max(1, placement_.Width()), std::max(1, placement_.Height()));
    p.fillRect(area, Qt::black);
    if (snapshot_.isNull()) return;
    const Box src = LensSourceRect(placement_, zoom_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(area), snapshot_, QRectF(src.left, src.top, src.Width(), src.Height()));
}

QImage LensWnd::Render() const {
    QImage img(std::max(1, placement_.Width()), std::max(1, placement_.Height()),
               QImage::Format_RGB32);
    QPainter p(&img);
    Draw(p);
    return img;
}

void LensWnd::OnMouse(const crest::ui::MouseInput& e, QPoint screen) {
    if (!sink_) return;
    using crest::ui::MouseAction;
    using crest::ui::MouseButton;
    if (e.Is(MouseAction::kDown, MouseButton::kLeft))
        sink_(0, screen);
    else if (e.action == MouseAction::kMove)
        sink_(1, screen);
    else if (e.Is(MouseAction::kUp, MouseButton::kLeft))
        sink_(2, screen);
}

}  // namespace kitbag::tools
