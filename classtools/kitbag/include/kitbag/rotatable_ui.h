#pragma once
// "RotatableUI": a control that draws its background colour, background
// image and fore image turned by an angle about a centre point. The ruler and
// the protractor are built from it; they set the angle and the centre and
// then ask for a repaint.

#include <QImage>
#include <QTransform>
#include <memory>
#include <string>

#include "platform/ui/control.h"

namespace kitbag {

// Translate to the centre, turn by `angle` degrees (clockwise on the
// screen), translate back.
QTransform RotationAbout(float angle, float centre_x, float centre_y);

class CRotatableUI : public crest::ui::Control {
  public:
    explicit CRotatableUI(float angle = 0.0f) : angle_(angle) {}

    std::string GetClass() const override { return "RotatableUI"; }

    // These change nothing on the screen until the next repaint.
    float Angle() const { return angle_; }
    void SetAngle(float angle) { angle_ = angle; }
    float CentreX() const { return centre_x_; }
    float CentreY() const { return centre_y_; }
    void SetCentre(float x, float y) {
        centre_x_ = x;
        centre_y_ = y;
    }

  protected:
    void PaintBk(QPainter& p) override;

  private:
    void LoadImages();
    void FillRotated(QPainter& p, const QBrush& brush);

    float angle_ = 0.0f;
    float centre_x_ = 0.0f;
    float centre_y_ = 0.0f;
    bool loaded_ = false;
    std::unique_ptr<QImage> bk_image_;
    std::unique_ptr<QImage> fore_image_;
};

// The controls of Kitbag's own classes that skins name: "RotatableUI"
// (compared without regard to case) with `angle`; nullptr for other names.
std::unique_ptr<crest::ui::Control> CreateRotatableControl(const std::string& class_name,
                                                           float angle);

}  // namespace kitbag
