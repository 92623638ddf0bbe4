#pragma once
// What the on-screen protractor does with the mouse, apart from its window:
// its place and turn about the pivot, the two arms and their angles, the
// label text, and where the handles and buttons sit.

#include <cstdint>
#include <string>

#include "kitbag/tools/ruler_model.h"
#include "kitbag/tools/turn_geometry.h"

namespace kitbag::tools {

class ProtractorModel {
  public:
    static constexpr int kWidth = 535;
    static constexpr int kHeight = 268;
    static constexpr int kHalfWidth = 267;
    static constexpr int kArmLength = 340;
    static constexpr int kButtonSide = 46;
    static constexpr int kHandleSide = 26;
    // A press this far outside a handle's square still grabs it (less than).
    static constexpr int kHandleGrab = 10;
    static constexpr std::uint32_t kAngleColour = 0xFF0084CD;     // the arms' angle
    static constexpr std::uint32_t kRotationColour = 0xFF666666;  // the turn

    enum class Drag { kNone = 0, kMoving = 2 };

    ProtractorModel(int screenWidth, int screenHeight);

    // Centres the protractor with both arms on the baseline to the right.
    void Init();
    ToolAction Press(Point p);
    ToolAction Move(Point p);
    ToolAction Release(Point p);

    // Places the protractor (as a move does) and updates everything on it.
    void PlaceAt(const Box& rect);
    // Sets an arm's angle (0..180 from the baseline) as a pull would.
    void SetArmAngle(int arm, float degrees);

    Box ProtractorRect() const { return protractor_; }
    Point Pivot() const { return pivot_; }
    float Rotation() const { return rotation_; }
    int ShownRotation() const { return shownRotation_; }
    float ArmAngle(int arm) const { return arm == 1 ? arm1Angle_ : arm2Angle_; }
    Point ArmEnd(int arm) const { return arm == 1 ? arm1End_ : arm2End_; }
    // The angle each arm's line is drawn at: rotation minus the arm's angle.
    float LineAngle(int arm) const { return rotation_ - ArmAngle(arm); }
    Box LineRect() const { return lineRect_; }
    Box Handle(int arm) const { return arm == 1 ? pull1_ : pull2_; }
    Box RotateButton() const { return rotateButton_; }
    Box CloseButton() const { return closeButton_; }
    Box LabelRect() const { return label_; }
    const std::string& LabelText() const { return labelText_; }
    std::uint32_t LabelColour() const { return labelColour_; }
    const Outline& TurnedOutline() const { return turned_; }
    Drag DragState() const { return drag_; }
    bool IsRotating() const { return rotating_; }
    bool IsPulling(int arm) const { return arm == 1 ? pulling1_ : pulling2_; }

    // The whole degrees between the arms, as the label shows them.
    int MeasuredAngle() const;
    // A rotation as the label shows it: rounded, reversed, within -180..180.
    static int ShowRotation(float rotation);

  private:
    void AfterMove();
    void TurnedUpdate();
    void Pull(int arm, Point q);
    void ShowMeasuredAngle();
    void ShowRotationLabel();
    void RotateStep(Point q);

    int screenWidth_;
    int screenHeight_;
    Point press_;
    Point previous_;
    Point pivot_;
    Point armAnchor_;
    Point turnedArmAnchor_;
    Point arm1End_;
    Point arm2End_;
    Point rotateAnchor_;
    Point closeAnchor_;
    Point labelAnchor_;
    Box pressProtractor_;
    Box pressPull1_;
    Box pressPull2_;
    Box pressRotate_;
    Box pressClose_;
    Outline unturned_{};
    Outline turned_{};
    bool rotating_ = false;
    bool pulling1_ = false;
    bool pulling2_ = false;
    float rotation_ = 0;
    float arm1Angle_ = 0;
    float arm2Angle_ = 0;
    int shownRotation_ = 0;
    Drag drag_ = Drag::kNone;
    Box protractor_;
    Box lineRect_;
    Box pull1_;
    Box pull2_;
    Box rotateButton_;
    Box closeButton_;
    Box label_;
    std::string labelText_;
    std::uint32_t labelColour_ = kRotationColour;
};

}  // namespace kitbag::tools
