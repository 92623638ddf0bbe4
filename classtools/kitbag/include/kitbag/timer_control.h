#pragma once
// The timer panel's controls that its logic changes or hears from; the
// window maps each to its skin's control.

namespace kitbag {

enum class TimerControl {
    kFrame,          // the whole window's frame (the full-screen backdrop)
    kPanel,          // the draggable panel (a tab layout of both pages)
    kPageSwitch,     // the tab layout that shows the stopwatch or the count-down
    kHeader,         // the panel's header with the page options
    kStopwatchPage,  // the page options
    kCountdownPage,
    kTopBar,  // the parts that collapsing hides
    kButtonBar,
    kStartBar,  // the start button's bar, and the one shown when the count-down ends
    kStopBar,
    kPresetBar,  // the preset buttons
    kStart,
    kReset,
    kClose,
    kFullScreen,
    kPreset30Seconds,
    kPreset1Minute,
    kPreset5Minutes,
    kStopwatchMinutes,
    kStopwatchSeconds,
    kDigit1,  // the count-down's digits, minutes tens first
    kDigit2,
    kDigit3,
    kDigit4,
    kDigitColon,
    kDigitUp1,  // the buttons that step each digit
    kDigitUp2,
    kDigitUp3,
    kDigitUp4,
    kDigitDown1,
    kDigitDown2,
    kDigitDown3,
    kDigitDown4,
    kFullScreenPanel,  // the full-screen display and its parts
    kFullMinutes,
    kFullColon,
    kFullSeconds,
};

}  // namespace kitbag
