#include "lecture/lecture_geometry.h"

#include "lecture/lecture_materials.h"

namespace lectern {
namespace {

constexpr int kStripHeight = 64;
constexpr int kRightBarWidth = 80;
constexpr int kRightBarHeight = 498;

}  // namespace

bool IsPresentationPath(const std::string& path) {
    const std::string ext = LowerExtension(path);
    return ext == "ppt" || ext == "pptx";
}

Rect LogoRect(bool group_teaching) {
    return group_teaching ? Rect{7, 6, 96, 53} : Rect{7, 6, 95, 54};
}

Rect LowerLeftRect(int, int H) { return {7, H - kStripHeight, 148, kStripHeight}; }

Rect LowerRightRect(const std::string& path, int W, int H) {
    return IsPresentationPath(path) ? Rect{W - 401, H - kStripHeight, 394, kStripHeight}
                                    : Rect{W - 171, H - kStripHeight, 164, kStripHeight};
}

Rect RightBarRect(const std::string& side, int W, int H) {
    return {side == "1" ? 10 : W - 90, (H - kRightBarHeight) / 2, kRightBarWidth, kRightBarHeight};
}

Rect LowerRightStartRect(int W, int H) { return {W - 401, H - kStripHeight, 394, kStripHeight}; }

Rect RightBarStartRect(int W, int H) { return {W - 90, H - 710, kRightBarWidth, kRightBarHeight}; }

Point EmptyTipsPos(int W, int H) {
    return {static_cast<int>((W - 353) * 0.5), static_cast<int>((H - 152) * 0.5)};
}

Rect SwitcherRect(const Rect& strip) { return {strip.x - 250, strip.y - 400, 340, 400}; }

Rect SlideListRect(const Rect& strip, int height) {
    return {strip.x + 203, strip.y - height, 148, height};
}

std::optional<std::string> ThemeColour(const std::string& code) {
    if (code == "1") return "#FFffffff";
    if (code == "2") return "#FFfff6ef";
    if (code == "3") return "#FFeffff7";
    if (code == "4") return "#FF02746c";
    return std::nullopt;
}

}  // namespace lectern
