#pragma once
// What the pen bar's options and presses do, with no window: the message
// each option posts to the drawing window and the pop-up it opens, shows,
// hides or closes.

#include "platform/win/types.h"

namespace quillpad {

// Where the pen bar's buttons begin, in its client pixels.
inline constexpr int kPenButtonX = 73;
inline constexpr int kEraserButtonX = 146;
inline constexpr int kRecallButtonX = 219;

struct PenBarClick {
    enum Action {
        kNothing,
        kTogglePenSetting,  // shown when hidden, hidden when shown, made when missing
        kOpenClearSlider,
        kCloseClearSlider,
    };
    crest::win::MessageId post = 0;  // to the drawing window; 0 for none
    Action action = kNothing;
    bool logHidePpt = false;  // the eraser's line in the log
};

// The bar's options.
enum class PenBarOption { kSelect, kPen, kEraser, kRecall, kReform, kTool };

// A click on option `option` that was the selected tool before the click
// (`wasSelected`) or not; `clearSliderOpen`: the clear slider is open now.
PenBarClick OnPenBarClick(PenBarOption option, bool wasSelected, bool clearSliderOpen);

struct PenBarPress {
    bool hidePenSetting = false;
    bool closeClearSlider = false;
};

// A left-button press anywhere on the bar, at client x: away from the pen
// button the pen-setting window hides, away from the eraser button the
// clear slider closes.
PenBarPress OnPenBarPress(int x);

}  // namespace quillpad
