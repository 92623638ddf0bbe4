/*
 * The Qt side of a skinned window: it asks the window to paint and hands it mouse, key, touch,
 * pinch, focus and close events. The window may end before the widget, which is deleted later;
 * Detach clears window_, and the handlers check it before use. Presses and double clicks both go
 * through TakePress, which decides which of the two the window is told.
 */
#include "skin_widget.h"

#include <QCloseEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QTouchEvent>

#include "last_press.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/messaging.h"
#include "qt_input.h"

namespace crest::ui {

SkinWidget::SkinWidget(SkinnedWindow* window, QWidget* parent) : QWidget(parent), window_(window) {
    if (parent == nullptr) setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Without tracking Qt reports moves only while a button is down, and controls would get no
    // hover.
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
    // The press is noted even when the widget is detached, so the record of the last press stays
    // current.
    const MouseAction action = TakePress(this, *e);
    if (window_) window_->InputMouse(MouseInputFromQt(e, action));
}
void SkinWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(MouseInputFromQt(e, MouseAction::kUp));
}
void SkinWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    const MouseAction action = TakePress(this, *e);
    if (window_) window_->InputMouse(MouseInputFromQt(e, action));
}
void SkinWidget::mouseMoveEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(MouseInputFromQt(e, MouseAction::kMove));
}
void SkinWidget::leaveEvent(QEvent*) {
    if (window_) window_->InputMouse(ControlEvent::kMouseLeave, QPoint(-1, -1));
}
void SkinWidget::wheelEvent(QWheelEvent* e) {
    if (!window_) return;
    MouseInput in;
    in.action = MouseAction::kWheel;
    in.pos = e->position().toPoint();
    in.buttons = ButtonsFromQt(e->buttons());
    in.modifiers = ModifiersFromQt(e->modifiers());
    // The vertical part of Qt's angle, in eighths of a degree: one notch of a common wheel gives
    // 120 or -120.
    in.wheelDelta = e->angleDelta().y();
    window_->InputMouse(in);
}
void SkinWidget::keyPressEvent(QKeyEvent* e) {
    if (window_) window_->InputKey(KeyInputFromQt(e, true));
}
void SkinWidget::keyReleaseEvent(QKeyEvent* e) {
    if (window_) window_->InputKey(KeyInputFromQt(e, false));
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
            window_->InputTouch(TouchFromQt(*static_cast<QTouchEvent*>(e), *this));
            // Qt sends the updates and the end of a touch to a widget that accepted its begin. An
            // accepted touch also gets no mouse events made by Qt; InputTouch makes its own.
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
        case QEvent::Show:
        case QEvent::WinIdChange:
            // A native window just shown or remade needs its shapes set, and a held pointer
            // grabbed again.
            window_->NativeWindowShown();
            return QWidget::event(e);
        default:
            return QWidget::event(e);
    }
}

}  // namespace crest::ui
