#include "kitbag/tools/protractor_model.h"

#include <cmath>
#include <cstdlib>

namespace kitbag::tools {
namespace {

constexpr double kQuarterTurn = 1.570796327;

std::string DegreesText(int degrees) { return std::to_string(degrees) + "°"; }

// Turns by exactly a quarter, with the sine and cosine of the rounded constant.
Point TurnQuarter(Point p, Point c) {
    const double cs = std::cos(kQuarterTurn);
    const double sn = std::sin(kQuarterTurn);
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return {c.x + static_cast<int>(std::trunc(dx * cs - dy * sn + 0.5)),
            c.y + static_cast<int>(std::trunc(dy * cs + dx * sn + 0.5))};
}

}  // namespace

ProtractorModel::ProtractorModel(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void ProtractorModel::Init() {
    const int cx = screenWidth_ / 2;
    const int cy = screenHeight_ / 2;
    protractor_ = {cx - kHalfWidth, cy - kHeight / 2, cx + kHalfWidth, cy + kHeight / 2};
    AfterMove();
}

void ProtractorModel::PlaceAt(const Box& rect) {
    protractor_ = rect;
    AfterMove();
}

void ProtractorModel::SetArmAngle(int arm, float degrees) {
    (arm == 1 ? arm1Angle_ : arm2Angle_) = degrees;
    TurnedUpdate();
}

void ProtractorModel::AfterMove() {
    const Box& r = protractor_;
    pivot_ = {r.left + kHalfWidth, r.bottom};
    unturned_ = OutlineOf(r);
    rotateAnchor_ = {pivot_.x - 133, pivot_.y - 31};
    closeAnchor_ = {pivot_.x + 133, pivot_.y - 31};
    labelAnchor_ = {pivot_.x, pivot_.y - 30};
    armAnchor_ = {r.right + 73, pivot_.y};
    lineRect_ = {pivot_.x, pivot_.y - 1, pivot_.x + kArmLength, pivot_.y + 1};
    TurnedUpdate();
}

void ProtractorModel::TurnedUpdate() {
    turned_ = TurnOutline(unturned_, pivot_, rotation_);
    rotateButton_ = SquareAround(TurnPoint(rotateAnchor_, pivot_, rotation_), kButtonSide);
    closeButton_ = SquareAround(TurnPoint(closeAnchor_, pivot_, rotation_), kButtonSide);
    const Point l = TurnPoint(labelAnchor_, pivot_, rotation_);
    if (shownRotation_ >= -120 && shownRotation_ <= -100)
        label_ = {l.x - 55, l.y - 30, l.x + 65, l.y + 30};
    else
        label_ = {l.x - 60, l.y - 30, l.x + 60, l.y + 30};
    turnedArmAnchor_ = TurnPoint(armAnchor_, pivot_, rotation_);
    arm1End_ = TurnPoint(armAnchor_, pivot_, rotation_ - arm1Angle_);
    arm2End_ = TurnPoint(armAnchor_, pivot_, rotation_ - arm2Angle_);
    pull1_ = SquareAround(arm1End_, kHandleSide);
    pull2_ = SquareAround(arm2End_, kHandleSide);
}

void ProtractorModel::Pull(int arm, Point q) {
    const Point c = pivot_;
    const Point r = turnedArmAnchor_;
    // On the pivot the arm has no direction: it stays where it is.
    if (q == c) return;
    const double a = AngleAt(c, r, q);
    const long long s = static_cast<long long>(r.y - q.y) * (c.x - q.x) -
                        static_cast<long long>(r.x - q.x) * (c.y - q.y);
    int phi = 0;
    if (s < 0) {
        phi = static_cast<int>(std::trunc(a + 0.5));
    } else {
        // Below the baseline the arm lies on it, on the side of the cursor.
        const Point n = TurnQuarter(r, c);
        const long long s2 = static_cast<long long>(c.y - q.y) * (n.x - q.x) -
                             static_cast<long long>(c.x - q.x) * (n.y - q.y);
        phi = s2 < 0 ? 180 : 0;
    }
    const Point e = TurnPoint(r, c, -phi);
    (arm == 1 ? pull1_ : pull2_) = SquareAround(e, kHandleSide);
    (arm == 1 ? arm1End_ : arm2End_) = e;
    (arm == 1 ? arm1Angle_ : arm2Angle_) = static_cast<float>(phi);
    ShowMeasuredAngle();
}

int ProtractorModel::MeasuredAngle() const {
    return static_cast<int>(std::trunc(AngleAt(pivot_, arm1End_, arm2End_) + 0.5));
}

void ProtractorModel::ShowMeasuredAngle() {
    labelColour_ = kAngleColour;
    labelText_ = DegreesText(std::abs(MeasuredAngle()));
}

int ProtractorModel::ShowRotation(float rotation) {
    const double magnitude = std::trunc(std::fabs(static_cast<double>(rotation)) + 0.5);
    int shown = -static_cast<int>(rotation < 0 ? -magnitude : magnitude);
    while (shown > 180) shown -= 360;
    while (shown < -180) shown += 360;
    return shown;
}

void ProtractorModel::ShowRotationLabel() {
    shownRotation_ = ShowRotation(rotation_);
    labelColour_ = kRotationColour;
    labelText_ = DegreesText(shownRotation_);
}

void ProtractorModel::RotateStep(Point q) {
    const double step = RotationStep(pivot_, previous_, q);
    const double whole = std::trunc(std::fabs(step) + 0.5);
    rotation_ += static_cast<float>(step < 0 ? -whole : whole);
    ShowRotationLabel();
    // Back at a straight position the turn is exact again.
    if (shownRotation_ == 0 || shownRotation_ == 180 || shownRotation_ == -180)
        rotation_ = static_cast<float>(-shownRotation_);
    TurnedUpdate();
    previous_ = q;
}

ToolAction ProtractorModel::Press(Point p) {
    press_ = previous_ = p;
    pressProtractor_ = protractor_;
    pressPull1_ = pull1_.Inflated(kHandleGrab);
    pressPull2_ = pull2_.Inflated(kHandleGrab);
    pressRotate_ = rotateButton_;
    pressClose_ = closeButton_;
    if (pressPull1_.StrictlyContains(p))
        pulling1_ = true;
    else if (pressPull2_.StrictlyContains(p))
        pulling2_ = true;
    else if (pressRotate_.StrictlyContains(p))
        rotating_ = true;
    else if (PointInOutline(turned_, p))
        drag_ = Drag::kMoving;
    return {true, false};
}

ToolAction ProtractorModel::Move(Point p) {
    if (pulling1_) {
        Pull(1, p);
    } else if (pulling2_) {
        Pull(2, p);
    } else if (rotating_) {
        RotateStep(p);
    } else if (drag_ == Drag::kMoving) {
        Box r = pressProtractor_.Offset(p.x - press_.x, p.y - press_.y);
        if (r.bottom > screenHeight_) {
            r.bottom = screenHeight_;
            r.top = r.bottom - kHeight;
        }
        if (r.top < -kHeight / 2) {
            r.top = -kHeight / 2;
            r.bottom = kHeight / 2;
        }
        if (r.left < -(kHalfWidth - 30)) {
            r.left = -(kHalfWidth - 30);
            r.right = r.left + kWidth;
        }
        if (r.right > screenWidth_ + (kHalfWidth - 30)) {
            r.right = screenWidth_ + (kHalfWidth - 30);
            r.left = r.right - kWidth;
        }
        PlaceAt(r);
    }
    // Otherwise only the arms are repainted.
    return {true, false};
}

ToolAction ProtractorModel::Release(Point) {
    ToolAction action;
    drag_ = Drag::kNone;
    if (rotating_ || pulling1_ || pulling2_) {
        ShowMeasuredAngle();
        action.repaint = true;
    }
    rotating_ = pulling1_ = pulling2_ = false;
    return action;
}

}  // namespace kitbag::tools
