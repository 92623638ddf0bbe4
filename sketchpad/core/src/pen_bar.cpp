#include "quillpad/pen_bar.h"

#include "quillpad/sketch_messages.h"

namespace quillpad {

PenBarClick OnPenBarClick(PenBarOption option, bool wasSelected, bool clearSliderOpen) {
    PenBarClick c;
    if (option == PenBarOption::kSelect) {
        c.post = WM_SKETCH_SELECT_MSG;
    } else if (option == PenBarOption::kPen) {
        c.post = WM_SKETCH_DRAW_MSG;
        if (wasSelected) c.action = PenBarClick::kTogglePenSetting;
    } else if (option == PenBarOption::kEraser) {
        c.post = WM_SKETCH_ERASER_MSG;
        if (wasSelected && clearSliderOpen) {
            c.action = PenBarClick::kCloseClearSlider;
            return c;  // closing the slider is all
        }
        if (wasSelected) c.action = PenBarClick::kOpenClearSlider;
        c.logHidePpt = true;
    } else if (option == PenBarOption::kRecall) {
        c.post = WM_SKETCH_RECALL_MSG;
    } else if (option == PenBarOption::kReform) {
        c.post = WM_SKETCH_RECOVER_MSG;
    }
    return c;
}

PenBarPress OnPenBarPress(int x) {
    PenBarPress p;
    // Both ends are kept: a press exactly at kPenButtonX or kEraserButtonX does not hide the pen
    // setting.
    p.hidePenSetting = x < kPenButtonX || x > kEraserButtonX;
    p.closeClearSlider = x < kEraserButtonX || x > kRecallButtonX;
    return p;
}

}  // namespace quillpad
