#pragma once
// The video and audio player's rules apart from its windows: where the
// frame lies, the volume a slider value gives and the button's picture for
// it, where the audio picture and name go, the time text, and the bar's
// click gate (a click in the picture plays or pauses after 250 ms unless a
// double click, which toggles full screen, came meanwhile).

#include <cstdint>
#include <string>

#include "lecture/lecture_geometry.h"

namespace lectern {

// Video: 70 % of the screen's width, 16:9, centred; or the whole screen.
Rect ComputeVideoRect(bool full_screen, int W, int H);
// The player's volume for the volume slider's value (percent): v x 1.3.
int VolumeForSlider(int value);
// The volume button's normal and hot pictures for slider value `value`.
struct ButtonImages {
    std::string normal;
    std::string hot;
};
ButtonImages VolumeImages(int value);
// The audio picture (280 x 280) and the name's place in a frame of w x h.
Rect AudioPictureRect(int w, int h);
Rect AudioNameRect(int w, int h);
// The centre button's place in a frame of w x h.
Rect CenterButtonRect(int w, int h);
// "HH:MM:SS" of a time in milliseconds (whole seconds, as a time of day).
std::string ClockText(std::int64_t ms);
// The time label's markup: current, "/", total.
std::string TimeLabelText(const std::string& current, const std::string& total);
// The play button's pictures, playing (the pause pictures) or not; `audio`
// places them for the audio bar.
ButtonImages PlayButtonImages(bool playing, bool audio);

// The bar's press and double click in the picture.
class ClickGate {
  public:
    static constexpr int kTimerMs = 250;
    // A press in the picture: the gate's timer is to start.
    void OnPress() { double_click_ = false; }
    // A double click: full screen toggles; the pending single click is dropped.
    void OnDoubleClick() { double_click_ = true; }
    // The gate's timer: true when the single click is to play or pause.
    bool OnTimer() const { return !double_click_; }

  private:
    bool double_click_ = false;
};

}  // namespace lectern
