#pragma once
// The slide-to-clear pop-up's knob: dragged 140 pixels or more to the right
// it clears the sketchpad, a shorter drag springs back.

#include <optional>

namespace quillpad {

class ClearSlider {
  public:
    static constexpr int kKnobHome = 18;  // the knob's x at rest
    static constexpr int kKnobTop = 16;
    static constexpr int kClearDistance = 140;

    // A press at client x, on the knob or not.
    void OnPress(int x, bool onKnob);
    // A move to client x: the knob's new x while it follows the pointer.
    std::optional<int> OnMove(int x);
    struct Release {
        std::optional<int> knobX;  // where the knob goes back to
        bool clear = false;        // clear the sketchpad and close the slider
    };
    Release OnRelease();

  private:
    bool dragging_ = false;
    int pressX_ = 0;
    int knobX_ = kKnobHome;
};

}  // namespace quillpad
