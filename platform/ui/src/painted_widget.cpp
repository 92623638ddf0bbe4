/*
 * A base for widgets that draw themselves, turning Qt's paint, resize and mouse events into calls
 * of OnPaint, OnResize and OnMouse. A corner radius above zero is cut from the widget as a mask at
 * each resize, before OnResize runs.
 */
#include "platform/ui/painted_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include "qt_input.h"

namespace crest::ui {
namespace {

Qt::WindowFlags FlagsOf(PaintedWidget::Kind kind) {
    if (kind == PaintedWidget::Kind::kChild) return {};
    // Out of a window manager's hands, as a tool tip: the layer keeps it
    // above its topmost band (see window_stack.h).
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint;
}

}  // namespace

PaintedWidget::PaintedWidget(Kind kind, QWidget* parent) : QWidget(parent, FlagsOf(kind)) {
    if (kind == Kind::kTopmostPopup) setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not clear the widget before painting it, so OnPaint has to cover all it is asked to
    // draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Setting the radius cuts nothing by itself: it takes effect when CutCorners next runs.
void PaintedWidget::SetCornerRadius(qreal radius) { cornerRadius_ = radius; }

void PaintedWidget::CutCorners() {
    if (cornerRadius_ <= 0) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void PaintedWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    OnPaint(p);
}

void PaintedWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CutCorners();
    OnResize(e->size());
}

void PaintedWidget::Mouse(const QMouseEvent* e, MouseAction action) {
    // The record holds the position within the widget; the second argument is the same point on
    // the screen.
    OnMouse(MouseInputFromQt(e, action), e->globalPosition().toPoint());
}

void PaintedWidget::mousePressEvent(QMouseEvent* e) { Mouse(e, MouseAction::kDown); }
void PaintedWidget::mouseMoveEvent(QMouseEvent* e) { Mouse(e, MouseAction::kMove); }
void PaintedWidget::mouseReleaseEvent(QMouseEvent* e) { Mouse(e, MouseAction::kUp); }

void PaintedWidget::leaveEvent(QEvent*) {
    MouseInput leave;
    leave.action = MouseAction::kLeave;
    OnMouse(leave, {});
}

}  // namespace crest::ui
