#pragma once
// The pen-setting pop-up's choice: three widths and twelve colours.

#include <string_view>

#include "quillpad/sketch_messages.h"

namespace quillpad {

class PenSetting {
  public:
    // The pen after a click on `option`: "option_1" to "option_3" set the
    // width, "option_4" to "option_15" the colour; another name changes
    // nothing. The answer is what the drawing window is sent.
    PenPayload OnClick(std::string_view option);
    PenPayload Pen() const { return {red_, green_, blue_, width_}; }

  private:
    int red_ = 242, green_ = 24, blue_ = 24;
    int width_ = 5;
};

}  // namespace quillpad
