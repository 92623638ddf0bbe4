#include "kitbag/tools/screenshot_model.h"

#include <algorithm>

namespace kitbag::tools {

ScreenshotModel::ScreenshotModel(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

ScreenshotLayout ScreenshotModel::Layout() const {
    const auto [l, t, r, b] = selection_;
    const int w = screenWidth_;
    const int h = screenHeight_;
    ScreenshotLayout out;
    out.shadeLeft = {0, 0, l, h};
    out.shadeTop = {l, 0, w, t};
    out.shadeRight = {r, t, w, h};
    out.shadeBottom = {l, b, r, h};
    const int mx = l + (r - l) / 2;
    const int my = t + (b - t) / 2;
    if (hasSelection_) {
        out.hasToolBar = true;
        if (b + 48 <= h) {
            out.toolBar = {mx - 72, b + 10, mx + 72, b + 48};
            out.toolBarColour = kToolBarOutside;
        } else if (t - 48 >= 0) {
            out.toolBar = {mx - 72, t - 48, mx + 72, t - 10};
            out.toolBarColour = kToolBarOutside;
        } else {
            out.toolBar = {mx - 72, b - 40, mx + 72, b - 2};
            out.toolBarColour = kToolBarInside;
        }
    }
    const std::array<Point, 8> at = {Point{l, t},  Point{l, b},  Point{r, t},  Point{r, b},
                                     Point{l, my}, Point{mx, t}, Point{r, my}, Point{mx, b}};
    for (std::size_t i = 0; i < at.size(); ++i) out.grips[i] = SquareAround(at[i], kGripSide);
    return out;
}

void ScreenshotModel::Press(Point p) {
    press_ = p;
    if (!hasSelection_) {
        mode_ = kDrawing;
        selection_ = {p.x, p.y, p.x + 1, p.y + 1};
    } else {
        const ScreenshotLayout layout = Layout();
        mode_ = kIdle;
        if (selection_.Inflated(-15).StrictlyContains(p)) {
            mode_ = kMoving;
        } else {
            for (std::size_t i = 0; i < layout.grips.size(); ++i) {
                if (layout.grips[i].StrictlyContains(p)) {
                    mode_ = kTopLeft + static_cast<int>(i);
                    break;
                }
            }
        }
    }
    pressRect_ = selection_;
}

void ScreenshotModel::Move(Point p) {
    const int dx = p.x - press_.x;
    const int dy = p.y - press_.y;
    if (mode_ >= kMoving) {
        Reshape(dx, dy);
        return;
    }
    if (mode_ != kDrawing || dx == 0 || dy == 0) return;
    // A new selection grows from the press point toward the cursor.
    const auto [l, t, r, b] = pressRect_;
    Box n = pressRect_;
    if (dx < 0) n.left = std::min(l + dx, r - kMinSide);
    if (dx > 0) n.right = std::max(r + dx, l + kMinSide);
    if (dy < 0) n.top = std::min(t + dy, b - kMinSide);
    if (dy > 0) n.bottom = std::max(b + dy, t + kMinSide);
    selection_ = n;
}

void ScreenshotModel::Reshape(int dx, int dy) {
    const auto [l, t, r, b] = pressRect_;
    if (mode_ == kMoving) {
        dx = std::max(std::min(dx, screenWidth_ - r), -l);
        dy = std::max(std::min(dy, screenHeight_ - b), -t);
        selection_ = pressRect_.Offset(dx, dy);
        return;
    }
    Box n = pressRect_;
    if (mode_ == kTopLeft || mode_ == kBottomLeft || mode_ == kLeft)
        n.left = std::min(l + dx, r - kMinSide);
    if (mode_ == kTopRight || mode_ == kBottomRight || mode_ == kRight)
        n.right = std::max(r + dx, l + kMinSide);
    if (mode_ == kTopLeft || mode_ == kTopRight || mode_ == kTop)
        n.top = std::min(t + dy, b - kMinSide);
    if (mode_ == kBottomLeft || mode_ == kBottomRight || mode_ == kBottom)
        n.bottom = std::max(b + dy, t + kMinSide);
    selection_ = n;
}

bool ScreenshotModel::Release(Point) {
    mode_ = kIdle;
    if (hasSelection_) return false;
    hasSelection_ = true;
    pressRect_ = selection_;
    return selection_.Width() < kClickSide && selection_.Height() < kClickSide;
}

CursorShape ScreenshotModel::Cursor(Point p) const {
    if (!hasSelection_) return CursorShape::kCross;
    const ScreenshotLayout layout = Layout();
    const auto& g = layout.grips;
    if (selection_.Inflated(-10).StrictlyContains(p) && !layout.toolBar.Contains(p))
        return CursorShape::kSizeAll;
    if (mode_ == kTopLeft || mode_ == kBottomRight || g[0].Contains(p) || g[3].Contains(p))
        return CursorShape::kSizeNwse;
    if (mode_ == kBottomLeft || mode_ == kTopRight || g[1].Contains(p) || g[2].Contains(p))
        return CursorShape::kSizeNesw;
    if (mode_ == kLeft || mode_ == kRight || g[4].Contains(p) || g[6].Contains(p))
        return CursorShape::kSizeWe;
    if (mode_ == kTop || mode_ == kBottom || g[5].Contains(p) || g[7].Contains(p))
        return CursorShape::kSizeNs;
    return CursorShape::kArrow;
}

}  // namespace kitbag::tools
