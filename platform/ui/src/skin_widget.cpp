#include "skin_widget.h"

#include <QCloseEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTouchEvent>

#include "platform/ui/skinned_window.h"
#include "platform/win/messaging.h"

namespace crest::ui {

SkinWidget::SkinWidget(SkinnedWindow* window) : QWidget(nullptr), window_(window) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
}

void SkinWidget::paintEvent(QPaintEvent* e) {
    if (!window_) return;
    QPainter p(this);
    window_->PaintTo(p, e->rect());
}

void SkinWidget::mousePressEvent(QMouseEvent* e) {
    if (window_ && e->button() == Qt::LeftButton)
        window_->InputMouse(ControlEvent::kMouseDown, e->position().toPoint());
}
void SkinWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (window_ && e->button() == Qt::LeftButton)
        window_->InputMouse(ControlEvent::kMouseUp, e->position().toPoint());
}
void SkinWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (window_ && e->button() == Qt::LeftButton)
        window_->InputMouse(ControlEvent::kDoubleClick, e->position().toPoint());
}
void SkinWidget::mouseMoveEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(ControlEvent::kMouseMove, e->position().toPoint());
}
void SkinWidget::leaveEvent(QEvent*) {
    if (window_) window_->InputMouse(ControlEvent::kMouseLeave, QPoint(-1, -1));
}
void SkinWidget::wheelEvent(QWheelEvent* e) {
    if (window_) window_->InputWheel(e->position().toPoint(), e->angleDelta().y());
}
void SkinWidget::keyPressEvent(QKeyEvent* e) {
    if (window_) window_->InputKey(e->key(), e->text().toStdString());
}
void SkinWidget::focusOutEvent(QFocusEvent*) {
    if (window_) window_->OnKillFocus();
}
void SkinWidget::closeEvent(QCloseEvent* e) {
    // A close from the desktop goes through the window's messages.
    e->ignore();
    if (window_ && window_->GetHWND()) win::PostMessage(window_->GetHWND(), win::kWmClose);
}

bool SkinWidget::event(QEvent* e) {
    if (window_ == nullptr) return QWidget::event(e);
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* t = static_cast<QTouchEvent*>(e);
            TouchEventInfo info;
            info.phase = e->type() == QEvent::TouchBegin ? TouchEventInfo::kBegin
                         : e->type() == QEvent::TouchEnd ? TouchEventInfo::kEnd
                                                         : TouchEventInfo::kUpdate;
            for (const auto& pt : t->points())
                info.points.push_back({pt.id(), mapFromGlobal(pt.globalPosition()).toPoint()});
            window_->InputTouch(info);
            e->accept();
            return true;
        }
        case QEvent::Gesture: {
            auto* g = static_cast<QGestureEvent*>(e);
            if (auto* pinch = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture))) {
                PinchEventInfo info;
                info.phase = pinch->state() == Qt::GestureStarted    ? PinchEventInfo::kBegin
                             : pinch->state() == Qt::GestureFinished ? PinchEventInfo::kEnd
                                                                     : PinchEventInfo::kUpdate;
                info.scale = pinch->totalScaleFactor();
                info.stepScale = pinch->scaleFactor();
                info.centre = mapFromGlobal(pinch->centerPoint().toPoint());
                window_->InputPinch(info);
            }
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

}  // namespace crest::ui
