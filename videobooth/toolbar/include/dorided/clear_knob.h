#pragma once
// The knob of the slide-to-clear window: 30 pixels wide, resting at x 18 on
// its track. Dragged right until its left edge would reach x 120 (a drag of
// 102 pixels), it clears the drawing at once; let go before, it springs
// back. Window coordinates; x only, the knob never leaves its row.

#include <optional>

namespace crest::booth {

class ClearKnob {
  public:
    static constexpr int kRest = 18;
    static constexpr int kEnd = 120;  // where the knob's left edge clears
    static constexpr int kTop = 10;
    static constexpr int kSize = 30;

    struct Step {
        std::optional<int> knob;  // the knob's new left edge
        bool clear = false;       // clear the drawing and close the window
    };

    // A press at x; the drag starts when it is on the knob.
    void Press(int x, bool onKnob);
    // The pointer at x while the button is held.
    Step Move(int x);
    // The button went up.
    Step Release();
    bool dragging() const { return dragging_; }

  private:
    bool dragging_ = false;
    int pressX_ = 0;
};

}  // namespace crest::booth
