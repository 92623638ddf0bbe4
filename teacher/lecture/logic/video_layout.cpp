#include "lecture/video_layout.h"

#include <cstdio>

namespace lectern {

Rect ComputeVideoRect(bool full_screen, int W, int H) {
    if (full_screen) return {0, 0, W, H};
    const int width = static_cast<int>(W * 0.7);
    const int left = static_cast<int>((W - width) * 0.5);
    const int height = static_cast<int>(width * 0.5625);
    const int top = static_cast<int>((H - height) * 0.5);
    return {left, top, width, height};
}

int VolumeForSlider(int value) { return static_cast<int>(value * 1.3); }

ButtonImages VolumeImages(int value) {
    if (value >= 50) return {"Class/Video/音量高-初始.png", "Class/Video/音量高-经过.png"};
    if (value >= 1) return {"Class/Video/音量低-初始.png", "Class/Video/音量低-经过.png"};
    return {"Class/Video/静音-初始.png", "Class/Video/静音-经过.png"};
}

Rect AudioPictureRect(int w, int h) {
    const int x = static_cast<int>((w - 280) * 0.5);
    const int y = static_cast<int>((h - 370) * 0.5);
    return {x, y, 280, 280};
}

Rect AudioNameRect(int w, int h) {
    const Rect p = AudioPictureRect(w, h);
    return {p.x - 200, p.y + 295, 680, 60};
}

Rect CenterButtonRect(int w, int h) {
    return {static_cast<int>((w - 100) * 0.5), static_cast<int>((h - 260) * 0.5), 100, 100};
}

std::string ClockText(std::int64_t ms) {
    const std::int64_t s = ms < 0 ? 0 : ms / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600 % 24),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

std::string TimeLabelText(const std::string& current, const std::string& total) {
    return "<f 1><c #ffffff>" + current + "</c></f><f 1><c #cccccc>/</c></f><f 1><c #cccccc>" +
           total + "</c></f>";
}

ButtonImages PlayButtonImages(bool playing, bool audio) {
    const std::string tail =
        std::string(".png' source='0,0,24,24' dest='") + (audio ? "5,5,29,29" : "0,5,24,29") + "' ";
    const std::string name = playing ? "暂停" : "播放";
    return {"res='Class/Video/" + name + "-初始" + tail,
            "res='Class/Video/" + name + "-经过" + tail};
}

}  // namespace lectern
