#include "quillpad/clear_slider.h"

namespace quillpad {

void ClearSlider::OnPress(int x, bool onKnob) {
    pressX_ = x;
    if (onKnob) dragging_ = true;
}

std::optional<int> ClearSlider::OnMove(int x) {
    if (!dragging_) return std::nullopt;
    const int dx = x - pressX_;
    knobX_ = kKnobHome + dx;
    // The knob follows from x 19 to 157 and stops there.
    if (dx > 0 && dx < kClearDistance) return knobX_;
    return std::nullopt;
}

ClearSlider::Release ClearSlider::OnRelease() {
    Release r;
    if (dragging_) {
        if (knobX_ > kKnobHome && knobX_ < kKnobHome + kClearDistance)
            r.knobX = kKnobHome;
        else if (knobX_ >= kKnobHome + kClearDistance)
            r.clear = true;
        // A drag to the left leaves the knob where it is.
    }
    dragging_ = false;
    return r;
}

}  // namespace quillpad
