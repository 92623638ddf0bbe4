#pragma once
// Drag and inertia scrolling of the textbook tile list, without the list: a
// drag moves the content with the pointer on every tick of a 50 ms timer; a
// release while moving, or the wheel, lets it run on for a few ticks,
// slowing down as the square of the ticks left.

#include <optional>

namespace kitbag {

inline constexpr int kInertiaTimerId = 10;
inline constexpr int kInertiaTickMs = 50;

class BookListInertia {
  public:
    enum class Cursor { kKeep, kHand, kArrow };
    struct Effect {
        std::optional<int> scroll_y;  // the new vertical scroll position
        bool start_timer = false;
        bool stop_timer = false;
        Cursor cursor = Cursor::kKeep;
    };

    Effect ButtonDown(int x, int y);
    Effect ButtonUp(int y);
    // A tick: the pointer's position now, the scroll position and its end.
    Effect Tick(int mouse_x, int mouse_y, int scroll_y, int scroll_end);
    Effect Wheel(bool up);

    bool dragging() const { return dragging_; }
    int speed() const { return speed_; }
    unsigned steps_left() const { return steps_left_; }
    unsigned total_steps() const { return total_steps_; }

  private:
    // The scroll of the current inertia step: (left / total)^2 x speed.
    int Velocity() const;
    void SetSpeed(int speed, int limit);

    bool dragging_ = false;
    int last_x_ = 0;
    int last_y_ = 0;
    int speed_ = 0;
    unsigned total_steps_ = 0;
    unsigned steps_left_ = 0;
};

}  // namespace kitbag
