#include "kitbag/tools/rotatable_ui.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cctype>

namespace kitbag::tools {
namespace {

QTransform RotationAbout(float angle, float x, float y) {
    QTransform t;
    t.translate(x, y);
    t.rotate(angle);
    t.translate(-x, -y);
    return t;
}

}  // namespace

bool IsRotatableClass(const std::string& className) {
    std::string lower = className;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "rotatableui";
}

std::unique_ptr<crest::ui::Control> CreateRotatableControl(const std::string& className,
                                                           float angle) {
    if (!IsRotatableClass(className)) return nullptr;
    return std::make_unique<RotatableUI>(angle);
}

void RotatableUI::SetAngle(float degrees) {
    Invalidate();  // where it was drawn
    angle_ = degrees;
    Invalidate();
}

void RotatableUI::SetCentre(float x, float y) {
    Invalidate();
    centreX_ = x;
    centreY_ = y;
    Invalidate();
}

QRect RotatableUI::PaintRect() const {
    if (rect_.isEmpty()) return rect_;
    // One pixel more all round for the smoothed edges.
    QRect r = RotationAbout(angle_, centreX_, centreY_).mapRect(QRectF(rect_)).toAlignedRect();
    r.adjust(-1, -1, 1, 1);
    if (parent_ != nullptr) r &= parent_->GetPos();
    return r;
}

void RotatableUI::PaintBk(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setWorldTransform(RotationAbout(angle_, centreX_, centreY_), true);
    if (bkColour_.isValid() && bkColour_.alpha() > 0) p.fillRect(rect_, bkColour_);
    if (!bkImage_.empty()) DrawImage(p, bkImage_);
    const std::string fore = GetAttribute("foreimage");
    if (!fore.empty()) DrawImage(p, fore);
}

}  // namespace kitbag::tools
