#include "kitbag/tools/lens_wnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "kitbag/tools/magnifier_model.h"

namespace kitbag::tools {

LensWnd::LensWnd(const crest::win::Rect& owner, int zoom, MouseSink sink)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      zoom_(zoom),
      sink_(std::move(sink)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void LensWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Draw(p);
}

void LensWnd::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Rounded corners of 5 x 5.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 2.5, 2.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void LensWnd::mousePressEvent(QMouseEvent* e) {
    if (sink_ && e->button() == Qt::LeftButton) sink_(0, e->globalPosition().toPoint());
}

void LensWnd::mouseMoveEvent(QMouseEvent* e) {
    if (sink_) sink_(1, e->globalPosition().toPoint());
}

void LensWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (sink_ && e->button() == Qt::LeftButton) sink_(2, e->globalPosition().toPoint());
}

}  // namespace kitbag::tools
