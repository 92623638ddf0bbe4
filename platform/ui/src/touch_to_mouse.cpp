/*
 * Turns the touch events of one contact at a time into left-button mouse records. primary_ and
 * last_ carry over between calls, so events must be given in the order they came.
 */
#include "touch_to_mouse.h"

namespace crest::ui {

std::vector<MouseInput> TouchToMouse::Next(const TouchEventInfo& e) {
    std::vector<MouseInput> out;
    // A new touch begins with no contact down.
    if (e.phase == TouchEventInfo::kBegin) primary_.reset();
    for (const TouchPoint& p : e.points) {
        if (!primary_ && p.state == TouchPoint::kPressed) primary_ = p.id;
        // With contacts 1 and 2 down and 1 lifted, the moves of 2 are skipped here, as only a
        // press fills primary_; a later press of 3 does.
        if (primary_ != p.id) continue;
        MouseInput m;
        m.pos = last_ = p.pos;
        switch (p.state) {
            case TouchPoint::kPressed:
                m.action = MouseAction::kDown;
                m.button = MouseButton::kLeft;
                m.buttons = ButtonBit(MouseButton::kLeft);
                break;
            case TouchPoint::kMoved:
                m.action = MouseAction::kMove;
                m.buttons = ButtonBit(MouseButton::kLeft);
                break;
            case TouchPoint::kReleased:
                m.action = MouseAction::kUp;
                m.button = MouseButton::kLeft;
                primary_.reset();
                break;
            case TouchPoint::kStationary:
                // Goes on to the next point, so a resting contact adds no record.
                continue;
        }
        out.push_back(m);
    }
    // A touch that ends with its contact still down (a lost release) lifts it.
    if (e.phase == TouchEventInfo::kEnd && primary_) {
        MouseInput m;
        m.action = MouseAction::kUp;
        m.button = MouseButton::kLeft;
        m.pos = last_;
        primary_.reset();
        out.push_back(m);
    }
    return out;
}

}  // namespace crest::ui
