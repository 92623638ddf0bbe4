/*
 * Turns mouse input into the magnifier's frame and works out from that frame where the lens, grips
 * and tool bar go. Press picks a mode and remembers the pointer and the frame; Move rebuilds the
 * frame from those two remembered values while a mode is set; Release clears the mode. Layout and
 * Cursor derive their results afresh from the current frame, so they follow a drag without stored
 * positions.
 */
#include "kitbag/tools/magnifier_model.h"

namespace kitbag::tools {

// At zoom 2 a lens 280 wide starting at x = 100 reads from x = 170 to 310, its middle half.
Box LensSourceRect(const Box& lens, int zoom) {
    // Guards the divisions below against zero.
    if (zoom <= 0) zoom = 1;
    const int w = lens.Width();
    const int h = lens.Height();
    const int left = lens.left + (w / 2) / zoom;
    const int top = lens.top + (h / 2) / zoom;
    return {left, top, left + w / zoom, top + h / zoom};
}

MagnifierModel::MagnifierModel(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void MagnifierModel::Init() {
    const int cx = screenWidth_ / 2;
    const int cy = screenHeight_ / 2;
    frame_ = {cx - frameWidth_ / 2, cy - frameHeight_ / 2, cx + frameWidth_ / 2,
              cy + frameHeight_ / 2};
}

MagnifierLayout MagnifierModel::Layout() const {
    const auto [l, t, r, b] = frame_;
    MagnifierLayout out;
    out.lens = {l + 1, t + 1, r, b};
    out.grips = {Box{l - 19, t - 20, l + 5, t + 4}, Box{l - 19, b - 4, l + 5, b + 20},
                 Box{r - 5, t - 20, r + 19, t + 4}, Box{r - 5, b - 4, r + 19, b + 20}};
    // The 48-pixel-high bar sits 12 pixels below the frame. On a screen 1080 high, a frame bottom
    // of 1030 needs 1090, so the bar goes above instead, ending 12 pixels over the frame's top.
    int top = b + 12;
    if (b + 60 > screenHeight_) top = t - 60;
    const int m = l + (r - l) / 2;
    int left = m - 48;
    // Near a side edge the bar starts or ends at the frame's middle instead of being centred on
    // it.
    if (m <= 48)
        left = m;
    else if (m >= screenWidth_ - 48)
        left = m - 96;
    out.tool = {left, top, left + 96, top + 48};
    return out;
}

void MagnifierModel::Press(Point p) {
    press_ = p;
    pressRect_ = frame_;
    const MagnifierLayout layout = Layout();
    // The grips reach at most 5 pixels into the frame and the move area begins 10 in, so a press
    // between them can start nothing.
    if (frame_.Inflated(-10).StrictlyContains(p))
        mode_ = kMove;
    else if (layout.grips[0].StrictlyContains(p))
        mode_ = kTopLeft;
    else if (layout.grips[1].StrictlyContains(p))
        mode_ = kBottomLeft;
    else if (layout.grips[2].StrictlyContains(p))
        mode_ = kTopRight;
    else if (layout.grips[3].StrictlyContains(p))
        mode_ = kBottomRight;
    else
        mode_ = kNone;
}

// Offsets count from the press, not from the previous move, so limits and rounding don't add up
// during a drag.
void MagnifierModel::Move(Point p) {
    int dx = p.x - press_.x;
    int dy = p.y - press_.y;
    const auto [l, t, r, b] = pressRect_;
    // Corner drags resize about the centre, never below the minimum.
    auto limitGrowLeft = [&] {
        // Both sides move, so the width changes by twice dx: from 280, a dx of 100 would leave 80,
        // so dx becomes 65 and the width 150. The limit must run before the frame is built from
        // dx.
        if (r - l - 2 * dx < kMinSide) dx = (r - l - kMinSide) / 2;
    };
    auto limitGrowRight = [&] {
        if (r - l + 2 * dx < kMinSide) dx = (l - r + kMinSide) / 2;
    };
    auto limitGrowTop = [&] {
        if (b - t - 2 * dy < kMinSide) dy = (b - t - kMinSide) / 2;
    };
    auto limitGrowBottom = [&] {
        if (b - t + 2 * dy < kMinSide) dy = (t - b + kMinSide) / 2;
    };
    switch (mode_) {
        case kMove: {
            Box n = pressRect_.Offset(dx, dy);
            frameWidth_ = n.Width();
            frameHeight_ = n.Height();
            const int w = frameWidth_;
            const int h = frameHeight_;
            // At least half of the frame stays on the screen.
            if (n.right < w / 2) {
                // The opposite edge is reset too, so the size is kept.
                n.right = w / 2;
                n.left = n.right - w;
            }
            if (n.bottom < h / 2) {
                n.bottom = h / 2;
                n.top = n.bottom - h;
            }
            if (n.left > screenWidth_ - w / 2) {
                n.left = screenWidth_ - w / 2;
                n.right = n.left + w;
            }
            if (n.top > screenHeight_ - h / 2) {
                n.top = screenHeight_ - h / 2;
                n.bottom = n.top + h;
            }
            frame_ = n;
            break;
        }
        case kTopLeft:
            limitGrowLeft();
            limitGrowTop();
            frame_ = {l + dx, t + dy, r - dx, b - dy};
            break;
        case kBottomLeft:
            limitGrowLeft();
            limitGrowBottom();
            frame_ = {l + dx, t - dy, r - dx, b + dy};
            break;
        case kTopRight:
            limitGrowRight();
            limitGrowTop();
            frame_ = {l - dx, t + dy, r + dx, b - dy};
            break;
        case kBottomRight:
            limitGrowRight();
            limitGrowBottom();
            frame_ = {l - dx, t - dy, r + dx, b + dy};
            break;
        default:
            break;
    }
}

void MagnifierModel::Release(Point) { mode_ = kNone; }

CursorShape MagnifierModel::Cursor(Point p) const {
    if (frame_.Inflated(-10).StrictlyContains(p)) return CursorShape::kSizeAll;
    const MagnifierLayout layout = Layout();
    // The mode test keeps the resize shape when a limited drag leaves its grip outside the move
    // area.
    if (mode_ == kTopLeft || mode_ == kBottomRight || layout.grips[0].Contains(p) ||
        layout.grips[3].Contains(p))
        return CursorShape::kSizeNwse;
    if (mode_ == kBottomLeft || mode_ == kTopRight || layout.grips[1].Contains(p) ||
        layout.grips[2].Contains(p))
        return CursorShape::kSizeNesw;
    return CursorShape::kArrow;
}

}  // namespace kitbag::tools
