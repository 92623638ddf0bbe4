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

namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return MouseButton::kLeft;
        case Qt::RightButton:
            return MouseButton::kRight;
        case Qt::MiddleButton:
            return MouseButton::kMiddle;
        case Qt::BackButton:
            return MouseButton::kX1;
        case Qt::ForwardButton:
            return MouseButton::kX2;
        default:
            return MouseButton::kNone;
    }
}

unsigned ButtonsOf(Qt::MouseButtons held) {
    unsigned out = 0;
    for (Qt::MouseButton b :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        if (held.testFlag(b)) out |= ButtonBit(ButtonOf(b));
    return out;
}

unsigned ModifiersOf(Qt::KeyboardModifiers m) {
    unsigned out = kModNone;
    if (m.testFlag(Qt::ShiftModifier)) out |= kModShift;
    if (m.testFlag(Qt::ControlModifier)) out |= kModControl;
    if (m.testFlag(Qt::AltModifier)) out |= kModAlt;
    if (m.testFlag(Qt::MetaModifier)) out |= kModMeta;
    return out;
}

MouseInput FromQt(const QMouseEvent* e, MouseAction action) {
    MouseInput in;
    in.action = action;
    in.button = action == MouseAction::kMove ? MouseButton::kNone : ButtonOf(e->button());
    in.pos = e->position().toPoint();
    in.buttons = ButtonsOf(e->buttons());
    in.modifiers = ModifiersOf(e->modifiers());
    return in;
}

KeyInput FromQt(const QKeyEvent* e, bool down) {
    KeyInput k;
    k.down = down;
    k.key = e->key();
    k.text = e->text().toStdString();
    k.modifiers = ModifiersOf(e->modifiers());
    k.autoRepeat = e->isAutoRepeat();
    k.nativeCode = e->nativeScanCode();
    return k;
}

}  // namespace

void SkinWidget::mousePressEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(FromQt(e, MouseAction::kDown));
}
void SkinWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(FromQt(e, MouseAction::kUp));
}
void SkinWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(FromQt(e, MouseAction::kDoubleClick));
}
void SkinWidget::mouseMoveEvent(QMouseEvent* e) {
    if (window_) window_->InputMouse(FromQt(e, MouseAction::kMove));
}
void SkinWidget::leaveEvent(QEvent*) {
    if (window_) window_->InputMouse(ControlEvent::kMouseLeave, QPoint(-1, -1));
}
void SkinWidget::wheelEvent(QWheelEvent* e) {
    if (!window_) return;
    MouseInput in;
    in.action = MouseAction::kWheel;
    in.pos = e->position().toPoint();
    in.buttons = ButtonsOf(e->buttons());
    in.modifiers = ModifiersOf(e->modifiers());
    in.wheelDelta = e->angleDelta().y();
    window_->InputMouse(in);
}
void SkinWidget::keyPressEvent(QKeyEvent* e) {
    if (window_) window_->InputKey(FromQt(e, true));
}
void SkinWidget::keyReleaseEvent(QKeyEvent* e) {
    if (window_) window_->InputKey(FromQt(e, false));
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
            for (const auto& pt : t->points()) {
                TouchPoint tp;
                tp.id = pt.id();
                tp.pos = mapFromGlobal(pt.globalPosition()).toPoint();
                switch (pt.state()) {
                    case QEventPoint::State::Pressed:
                        tp.state = TouchPoint::kPressed;
                        break;
                    case QEventPoint::State::Released:
                        tp.state = TouchPoint::kReleased;
                        break;
                    case QEventPoint::State::Stationary:
                        tp.state = TouchPoint::kStationary;
                        break;
                    default:
                        tp.state = TouchPoint::kMoved;
                }
                info.points.push_back(tp);
            }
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
