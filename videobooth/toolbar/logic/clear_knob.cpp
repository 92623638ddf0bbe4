#include "dorided/clear_knob.h"

namespace crest::booth {

void ClearKnob::Press(int x, bool onKnob) {
    pressX_ = x;
    dragging_ = onKnob;
}

ClearKnob::Step ClearKnob::Move(int x) {
    if (!dragging_) return {};
    const int left = x - pressX_ + kRest;
    if (left >= kEnd) {
        dragging_ = false;
        return {std::nullopt, true};
    }
    // Dragged back past its rest, it stays at its rest.
    return {left > kRest ? left : kRest, false};
}

ClearKnob::Step ClearKnob::Release() {
    if (!dragging_) return {};
    dragging_ = false;
    return {kRest, false};
}

}  // namespace crest::booth
