#pragma once
// What the magnifier does with the mouse, apart from its windows: the frame's
// moves and symmetric resizes, where the lens, the grips and the tool bar
// sit, the cursor shape, and the part of the snapshot the lens enlarges.

#include <array>

#include "kitbag/tools/turn_geometry.h"

namespace kitbag::tools {

// The cursor a tool window shows.
enum class CursorShape { kArrow, kCross, kSizeAll, kSizeNwse, kSizeNesw, kSizeWe, kSizeNs };

struct MagnifierLayout {
    Box lens;                  // the lens window, screen coordinates
    std::array<Box, 4> grips;  // top-left, bottom-left, top-right, bottom-right
    Box tool;                  // the tool bar
};

// The part of the snapshot that the lens at `lens` (screen coordinates)
// stretches over its whole area: the middle 1/zoom of what lies under it.
Box LensSourceRect(const Box& lens, int zoom);

class MagnifierModel {
  public:
    static constexpr int kStartSide = 280;
    static constexpr int kMinSide = 150;
    static constexpr int kZoom = 2;

    enum Mode {
        kNone = 0,
        kMove = 2,
        kTopLeft = 3,
        kBottomLeft = 4,
        kTopRight = 5,
        kBottomRight = 6
    };

    MagnifierModel(int screenWidth, int screenHeight);

    // Centres the frame at its starting size.
    void Init();
    void Press(Point p);
    void Move(Point p);
    void Release(Point p);

    Box Frame() const { return frame_; }
    void SetFrame(const Box& frame) { frame_ = frame; }
    int Mode() const { return mode_; }
    MagnifierLayout Layout() const;
    CursorShape Cursor(Point p) const;
    bool LightsOff() const { return lightsOff_; }
    // Flips lights off; returns the new state.
    bool ToggleLights() { return lightsOff_ = !lightsOff_; }

  private:
    int screenWidth_;
    int screenHeight_;
    bool lightsOff_ = false;
    Box pressRect_;
    int frameWidth_ = kStartSide;
    int frameHeight_ = kStartSide;
    int mode_ = kNone;
    Point press_;
    Box frame_;
};

}  // namespace kitbag::tools
