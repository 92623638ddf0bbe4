#pragma once
// The pen-setting pop-up's choice: three widths and twelve colours.

#include "quillpad/sketch_messages.h"

namespace quillpad {

class PenSetting {
  public:
    // The pen after a click on option `number`: 1 to 3 set the width, 4 to
    // 15 the colour; another number changes nothing. The answer is what the
    // drawing window is sent.
    PenPayload OnOption(int number);
    PenPayload Pen() const { return {red_, green_, blue_, width_}; }

  private:
    int red_ = 242, green_ = 24, blue_ = 24;
    int width_ = 5;
};

}  // namespace quillpad
