#pragma once
// The mouse input that a touch screen's primary contact stands for, as the
// system gives it to every window besides the touch itself: the first
// contact down is the left button's press, its moves the moves with the
// button held, its lift the release. Other contacts stand for nothing.

#include <optional>
#include <vector>

#include "platform/ui/input.h"
#include "platform/ui/skinned_window.h"

namespace crest::ui {

class TouchToMouse {
  public:
    // The mouse records of one touch event, at its points.
    std::vector<MouseInput> Next(const TouchEventInfo& e);

  private:
    std::optional<int> primary_;  // the contact that stands for the mouse
    QPoint last_;                 // where it was last
};

}  // namespace crest::ui
