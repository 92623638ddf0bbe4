#include "kitbag/tools/rotatable_ui.h"

#include <QPainter>
#include <algorithm>
#include <cctype>

namespace kitbag::tools {

bool IsRotatableClass(const std::string& className) {
    std::string lower = className;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "rotatableui";
}

void RotatableUI::PaintBk(QPainter& p) {
    // The turned picture may reach outside the control's own rectangle.
    p.setClipping(false);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.translate(centreX_, centreY_);
    p.rotate(angle_);
    p.translate(-centreX_, -centreY_);
    if (bkColour_.isValid() && bkColour_.alpha() > 0) p.fillRect(rect_, bkColour_);
    if (!bkImage_.empty()) DrawImage(p, bkImage_);
    const std::string fore = GetAttribute("foreimage");
    if (!fore.empty()) DrawImage(p, fore);
}

}  // namespace kitbag::tools
