#include "platform/ui/scroll_bar.h"

#include <algorithm>

namespace crest::ui {
namespace {

// The scroll code of a slider action; -1 for an action a window's bar does
// not report.
int CodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollBar::kLineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollBar::kLineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollBar::kPageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollBar::kPageDown;
        case QAbstractSlider::SliderToMinimum:
            return ScrollBar::kTop;
        case QAbstractSlider::SliderToMaximum:
            return ScrollBar::kBottom;
        case QAbstractSlider::SliderMove:
            return ScrollBar::kThumbTrack;
        default:
            return -1;
    }
}

}  // namespace

ScrollBar::ScrollBar(bool vertical, QWidget* parent)
    : QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent) {
    setRange(0, 0);
    QObject::connect(this, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnAction(action); });
}

void ScrollBar::SetScrollInfo(int min, int max, int page, int pos) {
    const QSignalBlocker quiet(this);
    setRange(min, std::max(min, max));
    setPageStep(std::max(1, page));
    setValue(pos);
}

void ScrollBar::OnAction(int action) {
    const int code = CodeOf(action);
    if (code < 0 || !handler_) return;
    // The action has moved the slider; where it stays is the handler's answer.
    setSliderPosition(handler_(code, sliderPosition()));
}

}  // namespace crest::ui
