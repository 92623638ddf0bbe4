#pragma once
// A control ("RotatableUI") that draws its background colour, background
// image and fore image turned by an angle about a centre point. The ruler
// and the protractor are built from it; their windows set the angle and the
// centre and ask for a repaint.

#include <string>

#include "platform/ui/control.h"

namespace kitbag::tools {

class RotatableUI : public crest::ui::Control {
  public:
    explicit RotatableUI(float angle = 0) : angle_(angle) {}
    std::string GetClass() const override { return "RotatableUI"; }

    // Degrees; positive turns clockwise on the screen.
    float Angle() const { return angle_; }
    void SetAngle(float degrees) { angle_ = degrees; }
    // In window coordinates.
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }
    void SetCentre(float x, float y) { centreX_ = x, centreY_ = y; }

  protected:
    void PaintBk(QPainter& p) override;

  private:
    float angle_;
    float centreX_ = 0;
    float centreY_ = 0;
};

// True for the class name skins give the control, in any case.
bool IsRotatableClass(const std::string& className);

}  // namespace kitbag::tools
