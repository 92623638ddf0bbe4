/*
 * Works out the scrolling of a list that is dragged with the mouse and then coasts to a stop. It
 * touches no window: each event returns an effect that tells the caller which timer, cursor and
 * scroll change to apply. Pressing starts the timer, ticks follow the mouse or the decaying speed,
 * and the tick that finds no movement left stops it.
 */
#include "kitbag/book_list_inertia.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kitbag {

// Fades with the square of the steps left: speed 100 starts with 50 steps, and at 25 left it is
// 0.5 * 0.5 * 100 = 25. No steps means 0, which also avoids a division by zero.
int BookListInertia::Velocity() const {
    if (total_steps_ == 0) return 0;
    const double share = static_cast<double>(steps_left_) / static_cast<double>(total_steps_);
    return static_cast<int>(std::trunc(share * share * speed_));
}

void BookListInertia::SetSpeed(int speed, int limit) {
    speed_ = std::clamp(speed, -limit, limit);
    total_steps_ = steps_left_ =
        5u * static_cast<unsigned>(std::floor(std::sqrt(static_cast<double>(std::abs(speed_)))));
}

BookListInertia::Effect BookListInertia::ButtonDown(int x, int y) {
    dragging_ = true;
    last_x_ = x;
    last_y_ = y;
    speed_ = 0;
    total_steps_ = steps_left_ = 0;
    Effect effect;
    effect.start_timer = true;
    effect.cursor = Cursor::kHand;
    return effect;
}

BookListInertia::Effect BookListInertia::ButtonUp(int y) {
    Effect effect;
    if (!dragging_) return effect;
    dragging_ = false;
    effect.cursor = Cursor::kArrow;
    if (y == last_y_) {
        effect.stop_timer = true;
    } else {
        // The speed is the distance moved since the last tick.
        SetSpeed(y - last_y_, 120);  // the timer runs on for the inertia
    }
    return effect;
}

BookListInertia::Effect BookListInertia::Tick(int mouse_x, int mouse_y, int scroll_y,
                                              int scroll_end) {
    Effect effect;
    if (dragging_) {
        const int d = mouse_y - last_y_;
        last_x_ = mouse_x;
        last_y_ = mouse_y;
        effect.scroll_y = scroll_y - d;
        return effect;
    }
    if (steps_left_ > 0) {
        --steps_left_;
        const int v = Velocity();
        // Ends the coasting early once the velocity truncates to 0 or the list has reached the end
        // it moves towards.
        if ((v > 0 && scroll_y != 0) || (v < 0 && scroll_y != scroll_end)) {
            effect.scroll_y = scroll_y - v;
            return effect;
        }
    }
    speed_ = 0;
    total_steps_ = steps_left_ = 0;
    effect.stop_timer = true;
    return effect;
}

BookListInertia::Effect BookListInertia::Wheel(bool up) {
    const int v = Velocity();
    if (up) {
        // Builds on the faded velocity, not the starting speed. From rest, one notch gives speed 8
        // and 5 * 2 = 10 steps; a notch against the current direction counts 12.
        SetSpeed(speed_ < 0 ? v + 12 : v + 8, 100);
    } else {
        SetSpeed(speed_ > 0 ? v - 12 : v - 8, 100);
    }
    Effect effect;
    effect.start_timer = true;
    return effect;
}

}  // namespace kitbag
