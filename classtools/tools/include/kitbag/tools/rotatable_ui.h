#pragma once
// A control ("RotatableUI") that draws its background colour, background
// image and fore image turned by an angle about a centre point; the turned
// picture may reach outside the control's rectangle and is clipped by its
// parent only. The ruler and the protractor are built from it.

#include <memory>
#include <string>

#include "platform/ui/container.h"
#include "platform/ui/control.h"

namespace kitbag::tools {

class RotatableUI : public crest::ui::Control {
  public:
    explicit RotatableUI(float angle = 0) : angle_(angle) {}
    std::string GetClass() const override { return "RotatableUI"; }

    // Degrees; positive turns clockwise on the screen.
    float Angle() const { return angle_; }
    void SetAngle(float degrees);
    // In window coordinates.
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }
    void SetCentre(float x, float y);
    // The turned rectangle's bounds, within the parent.
    QRect PaintRect() const override;

  protected:
    void PaintBk(QPainter& p) override;

  private:
    float angle_;
    float centreX_ = 0;
    float centreY_ = 0;
};

// True for the class name skins give the control, in any case.
bool IsRotatableClass(const std::string& className);
// A RotatableUI turned by `angle` for that class name, nullptr for others.
std::unique_ptr<crest::ui::Control> CreateRotatableControl(const std::string& className,
                                                           float angle = 0);

}  // namespace kitbag::tools
