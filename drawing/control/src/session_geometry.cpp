/*
 * Pure integer arithmetic that checks capture rectangles, places the board on the screen and sizes
 * its scroll bars.
 */
#include "drawing/control/session_geometry.h"

#include <algorithm>

namespace crest::ink {

// Zero width or height passes, as when left and right are both 5.
bool IsValidCaptureRect(const SessionRect& r) {
    return r.left >= 0 && r.top >= 0 && r.right >= 0 && r.bottom >= 0 && r.right >= r.left &&
           r.bottom >= r.top;
}

Placement CutToBackground(const SessionRect& r, int backgroundWidth, int backgroundHeight) {
    return {r.left, r.top, std::min(r.Width(), backgroundWidth),
            std::min(r.Height(), backgroundHeight)};
}

Placement CentreBoard(Centring how, int screenWidth, int screenHeight, int boardWidth,
                      int boardHeight) {
    const int w = std::min(screenWidth, boardWidth);
    const int h = std::min(screenHeight, boardHeight);
    // The modes differ only for a board larger than the screen: 1400 on 1000 starts at 0 here, but
    // at -200 below.
    if (how == Centring::kShown) return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
    return {(screenWidth - boardWidth) / 2, (screenHeight - boardHeight) / 2, w, h};
}

ScrollBarsOut SizeScrollBars(const ScrollBarsIn& in) {
    int w = in.windowWidth;
    int h = in.windowHeight;
    // Bars already present are taken off first, leaving the bare view. With 800 left of a 1005
    // background, the maximum is 205 / 10 = 20.
    if (in.hadHorizontal) h -= in.horizontalBarHeight;
    if (in.hadVertical) w -= in.verticalBarWidth;
    ScrollBarsOut out;
    out.horizontal = w < in.backgroundWidth;
    out.horizontalMax = out.horizontal ? (in.backgroundWidth - w) / 10 : 0;
    out.vertical = h < in.backgroundHeight;
    out.verticalMax = out.vertical ? (in.backgroundHeight - h) / 10 : 0;
    out.windowWidth = w + (out.vertical ? in.verticalBarWidth : 0);
    out.windowHeight = h + (out.horizontal ? in.horizontalBarHeight : 0);
    return out;
}

}  // namespace crest::ink
