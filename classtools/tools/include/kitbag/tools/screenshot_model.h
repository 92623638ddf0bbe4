#pragma once
// What the region screenshot does with the mouse, apart from its window:
// drawing the selection, moving it, its eight grips, the shades around it,
// where the tool bar goes, and the cursor shape.

#include <array>
#include <cstdint>

#include "kitbag/tools/magnifier_model.h"
#include "kitbag/tools/turn_geometry.h"

namespace kitbag::tools {

struct ScreenshotLayout {
    Box shadeLeft, shadeTop, shadeRight, shadeBottom;
    bool hasToolBar = false;  // only once a selection exists
    Box toolBar;
    std::uint32_t toolBarColour = 0;  // 0xAARRGGBB
    // "roundleft1", "roundleft2", "roundright1", "roundright2", "roundleft",
    // "roundtop", "roundright", "roundbottom".
    std::array<Box, 8> grips;
};

class ScreenshotModel {
  public:
    enum Mode {
        kIdle = 0,
        kDrawing = 1,
        kMoving = 2,
        kTopLeft = 3,
        kBottomLeft = 4,
        kTopRight = 5,
        kBottomRight = 6,
        kLeft = 7,
        kTop = 8,
        kRight = 9,
        kBottom = 10
    };
    static constexpr int kMinSide = 50;    // an edge stops this far from the other
    static constexpr int kClickSide = 10;  // a first selection smaller is a click
    static constexpr int kGripSide = 30;
    static constexpr std::uint32_t kToolBarOutside = 0x01000000;
    static constexpr std::uint32_t kToolBarInside = 0x66000000;
    // The place that keeps the tool bar and the grips out of the picture.
    static constexpr Box kHidden{0, 0, 1, 1};

    ScreenshotModel(int screenWidth, int screenHeight);

    // Returns true when the window closes (a first press and release without
    // a drag).
    void Press(Point p);
    void Move(Point p);
    bool Release(Point p);

    ScreenshotLayout Layout() const;
    CursorShape Cursor(Point p) const;

    Box Selection() const { return selection_; }
    void SetSelection(const Box& b) { selection_ = b; }
    bool HasSelection() const { return hasSelection_; }
    int Mode() const { return mode_; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

  private:
    void Reshape(int dx, int dy);

    bool locked_ = false;
    bool hasSelection_ = false;
    Box pressRect_;
    int mode_ = kIdle;
    int screenWidth_;
    int screenHeight_;
    Point press_;
    Box selection_ = kHidden;
};

}  // namespace kitbag::tools
