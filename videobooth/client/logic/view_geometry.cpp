/*
 * Computes picture rectangles from size texts, screen measures and user steps, without touching a
 * window. PlaceFitted() sets the base size that zoom steps scale from, and the later steps change
 * the same PictureView. Pan is kept apart from x and y so that a turn can centre the picture anew
 * and still keep its drags.
 */
#include "dorided/view_geometry.h"

#include <charconv>

namespace crest::booth {
namespace {

std::optional<int> PositiveNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "640 " or "64x" is refused, as are 0 and overflow.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

void Resize(PictureView& view, double factor) {
    // Scaling from the base, not from the current size, keeps truncation from adding up over many
    // steps.
    view.width = static_cast<int>(factor * view.baseWidth);
    view.height = static_cast<int>(factor * view.baseHeight);
}

}  // namespace

std::optional<PictureSize> ParseSizeText(std::string_view text) {
    const auto star = text.find('*');
    if (star == std::string_view::npos) return std::nullopt;
    const auto w = PositiveNumber(text.substr(0, star));
    const auto h = PositiveNumber(text.substr(star + 1));
    if (!w || !h) return std::nullopt;
    return PictureSize{*w, *h};
}

std::optional<PictureSize> FitToScreen(std::string_view size, ScreenArea screen, bool noFit) {
    const std::optional<PictureSize> parsed = ParseSizeText(size);
    if (!parsed || noFit) return parsed;
    const double w = parsed->width, h = parsed->height;
    const double f = screen.width / w;
    const double g = screen.UsableHeight() / h;
    // The smaller factor wins: 1600*1200 on a 1920 x 1080 screen has f = 1.2 and g = 0.858, giving
    // 1373 x 1030.
    if (f >= g) return PictureSize{static_cast<int>(w * g), screen.UsableHeight()};
    return PictureSize{screen.width, static_cast<int>(h * f)};
}

void PlaceFitted(PictureView& view, PictureSize fitted, ScreenArea screen) {
    view.baseWidth = view.width = fitted.width;
    view.baseHeight = view.height = fitted.height;
    view.zoom = 0;
    view.x = (screen.width - view.width) / 2;
    view.y = (screen.UsableHeight() - view.height) / 2;
}

bool ZoomIn(PictureView& view) {
    if (view.baseWidth <= 0 || static_cast<double>(view.width) / view.baseWidth >= 4) return false;
    ++view.zoom;
    // A step adds a fifth of the base size, so moving the corner by a tenth keeps the centre.
    view.x -= static_cast<int>(view.baseWidth * 0.1);
    view.y -= static_cast<int>(view.baseHeight * 0.1);
    Resize(view, view.zoom * 0.2 + 1);
    return true;
}

bool ZoomOut(PictureView& view) {
    if (view.baseWidth <= 0 || static_cast<double>(view.width) / view.baseWidth <= 0.1)
        return false;
    // Worked on a copy: from zoom -4 the next factor is 0, and the refused step must leave the
    // view untouched.
    PictureView next = view;
    next.x += static_cast<int>(view.baseWidth * 0.1);
    next.y += static_cast<int>(view.baseHeight * 0.1);
    Resize(next, (view.zoom - 1) * 0.2 + 1);
    if (next.width <= 0 || next.height <= 0) return false;
    --next.zoom;
    view = next;
    return true;
}

void TurnQuarter(PictureView& view, ScreenArea screen) {
    std::swap(view.width, view.height);
    std::swap(view.baseWidth, view.baseHeight);
    view.x = (screen.width - view.width) / 2 + view.panX;
    view.y = (screen.height - view.height - 50) / 2 + view.panY;
}

void DragBy(PictureView& view, int dx, int dy) {
    view.x += dx;
    view.y += dy;
    view.panX += dx;
    view.panY += dy;
}

bool PullBack(PictureView& view, ScreenArea screen) {
    if (view.width == 0) return false;
    int left = view.x, top = view.y;
    const int right = view.x + view.width, bottom = view.y + view.height;
    if (bottom < 120) top += 120 - bottom;
    if (right < 120) left += 120 - right;
    if (screen.width - left < 120) left = screen.width - 120;
    // This is UsableHeight() - 120: at height 1080 a top below 910 goes back to 910.
    if (screen.UsableHeight() - top < 120) top = screen.height - 170;
    if (left == view.x && top == view.y) return false;
    // The picture stands where it was pulled to, for the next zoom and turn.
    DragBy(view, left - view.x, top - view.y);
    return true;
}

}  // namespace crest::booth
