#pragma once
// What the on-screen ruler does with the mouse, apart from its window: the
// ruler's place and turn, its turned outline for hit tests, and where its two
// buttons sit. The window copies the results onto its controls.

#include "kitbag/tools/turn_geometry.h"

namespace kitbag::tools {

// What the window does after an input.
struct ToolAction {
    bool repaint = false;
    bool close = false;
};

class RulerModel {
  public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 120;
    static constexpr int kButtonSide = 46;
    // At least this much of the unturned ruler stays on the screen.
    static constexpr int kKeepOnScreen = 5;

    enum class Drag { kNone = 0, kMoving = 2 };

    RulerModel(int screenWidth, int screenHeight);

    // Centres the ruler on the screen and places its buttons.
    void Init();
    ToolAction Press(Point p);
    ToolAction Move(Point p);
    ToolAction Release(Point p);

    Box RulerRect() const { return ruler_; }
    float Angle() const { return angle_; }
    Point Centre() const { return centre_; }
    const Outline& TurnedOutline() const { return turned_; }
    Box RotateButton() const { return rotateButton_; }
    Box CloseButton() const { return closeButton_; }
    Drag DragState() const { return drag_; }
    bool IsRotating() const { return rotating_; }

  private:
    void AfterMove();
    void PlaceButtons();

    int screenWidth_;
    int screenHeight_;
    Point press_;
    Point previous_;
    Point centre_;
    Point rotateAnchor_;
    Point closeAnchor_;
    Outline unturned_{};
    Outline turned_{};
    Outline rotateOutline_{};
    Outline closeOutline_{};
    Box pressRect_;
    Drag drag_ = Drag::kNone;
    float angle_ = 0;
    bool rotating_ = false;
    bool repaintAfterRotation_ = false;
    Box ruler_;
    Box rotateButton_;
    Box closeButton_;
};

}  // namespace kitbag::tools
