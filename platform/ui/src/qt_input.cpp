/*
 * Converts Qt's mouse, key and touch events into the layer's own input records. The button and
 * modifier helpers feed the event converters, which copy the values out, so a record does not
 * depend on the Qt event afterwards.
 */
#include "qt_input.h"

#include <QWidget>

namespace crest::ui {

MouseButton ButtonFromQt(Qt::MouseButton b) {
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

// Maps the held buttons one by one, so left and middle together give ButtonBit(kLeft) |
// ButtonBit(kMiddle). Buttons outside the list are dropped.
unsigned ButtonsFromQt(Qt::MouseButtons held) {
    unsigned out = 0;
    for (Qt::MouseButton b :
         {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        if (held.testFlag(b)) out |= ButtonBit(ButtonFromQt(b));
    return out;
}

unsigned ModifiersFromQt(Qt::KeyboardModifiers m) {
    unsigned out = kModNone;
    if (m.testFlag(Qt::ShiftModifier)) out |= kModShift;
    if (m.testFlag(Qt::ControlModifier)) out |= kModControl;
    if (m.testFlag(Qt::AltModifier)) out |= kModAlt;
    if (m.testFlag(Qt::MetaModifier)) out |= kModMeta;
    return out;
}

KeyInput KeyInputFromQt(const QKeyEvent* e, bool down) {
    KeyInput k;
    k.down = down;
    k.key = e->key();
    // QString::toStdString gives UTF-8, so one character may take several bytes.
    k.text = e->text().toStdString();
    k.modifiers = ModifiersFromQt(e->modifiers());
    k.autoRepeat = e->isAutoRepeat();
    k.nativeCode = e->nativeScanCode();
    return k;
}

MouseInput MouseInputFromQt(const QMouseEvent* e, MouseAction action) {
    MouseInput in;
    in.action = action;
    // A move is caused by no button; those held during it are in `buttons`.
    in.button = action == MouseAction::kMove ? MouseButton::kNone : ButtonFromQt(e->button());
    in.pos = e->position().toPoint();
    in.buttons = ButtonsFromQt(e->buttons());
    in.modifiers = ModifiersFromQt(e->modifiers());
    return in;
}

TouchEventInfo TouchFromQt(const QTouchEvent& e, const QWidget& widget) {
    TouchEventInfo info;
    // A type that is neither begin nor end counts as an update.
    info.phase = e.type() == QEvent::TouchBegin ? TouchEventInfo::kBegin
                 : e.type() == QEvent::TouchEnd ? TouchEventInfo::kEnd
                                                : TouchEventInfo::kUpdate;
    for (const auto& pt : e.points()) {
        TouchPoint tp;
        tp.id = pt.id();
        // Mapped from the screen position, so the point is right for `widget` whatever the event's
        // local positions refer to.
        tp.pos = widget.mapFromGlobal(pt.globalPosition()).toPoint();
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
                // A state not named above is reported as a move.
                tp.state = TouchPoint::kMoved;
        }
        info.points.push_back(tp);
    }
    return info;
}

}  // namespace crest::ui
