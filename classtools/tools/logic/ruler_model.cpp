#include "kitbag/tools/ruler_model.h"

namespace kitbag::tools {

RulerModel::RulerModel(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void RulerModel::Init() {
    const int cx = screenWidth_ / 2;
    const int cy = screenHeight_ / 2;
    ruler_ = {cx - kWidth / 2, cy - kHeight / 2, cx + kWidth / 2, cy + kHeight / 2};
    AfterMove();
    PlaceButtons();
}

void RulerModel::AfterMove() {
    centre_ = {ruler_.left, ruler_.top};
    unturned_ = OutlineOf(ruler_);
    turned_ = TurnOutline(unturned_, centre_, angle_);
}

void RulerModel::PlaceButtons() {
    rotateAnchor_ = {ruler_.right - 120, ruler_.bottom - 35};
    closeAnchor_ = {ruler_.right - 60, ruler_.bottom - 35};
    // The buttons follow the turn but stay upright.
    rotateButton_ = SquareAround(TurnPoint(rotateAnchor_, centre_, angle_), kButtonSide);
    closeButton_ = SquareAround(TurnPoint(closeAnchor_, centre_, angle_), kButtonSide);
    rotateOutline_ = OutlineOf(rotateButton_);
    closeOutline_ = OutlineOf(closeButton_);
}

ToolAction RulerModel::Press(Point p) {
    ToolAction action;
    press_ = previous_ = p;
    pressRect_ = ruler_;
    if (PointInOutline(turned_, p)) {
        action.repaint = true;
        drag_ = Drag::kMoving;
    }
    if (PointInOutline(rotateOutline_, p)) {
        // The rotate button lies on the ruler: it turns, it does not move.
        rotating_ = true;
        repaintAfterRotation_ = true;
        drag_ = Drag::kNone;
    } else if (PointInOutline(closeOutline_, p)) {
        action.close = true;
    } else {
        action.repaint = true;
    }
    return action;
}

ToolAction RulerModel::Move(Point p) {
    ToolAction action;
    if (rotating_) {
        angle_ += static_cast<float>(RotationStep(centre_, previous_, p));
        turned_ = TurnOutline(unturned_, centre_, angle_);
        PlaceButtons();
        previous_ = p;
        action.repaint = true;
        return action;
    }
    if (drag_ == Drag::kMoving) {
        Box r = pressRect_.Offset(p.x - press_.x, p.y - press_.y);
        if (r.right < kKeepOnScreen) {
            r.right = kKeepOnScreen;
            r.left = kKeepOnScreen - kWidth;
        }
        if (r.bottom < kKeepOnScreen) {
            r.bottom = kKeepOnScreen;
            r.top = kKeepOnScreen - kHeight;
        }
        if (r.left > screenWidth_ - kKeepOnScreen) {
            r.left = screenWidth_ - kKeepOnScreen;
            r.right = r.left + kWidth;
        }
        if (r.top > screenHeight_ - kKeepOnScreen) {
            r.top = screenHeight_ - kKeepOnScreen;
            r.bottom = r.top + kHeight;
        }
        ruler_ = r;
        AfterMove();
        PlaceButtons();
        action.repaint = true;
        return action;
    }
    if (PointInOutline(turned_, p)) {
        action.repaint = true;
    } else if (repaintAfterRotation_) {
        action.repaint = true;
        repaintAfterRotation_ = false;
    }
    return action;
}

ToolAction RulerModel::Release(Point) {
    ToolAction action;
    drag_ = Drag::kNone;
    if (rotating_) action.repaint = true;
    rotating_ = false;
    return action;
}

}  // namespace kitbag::tools
