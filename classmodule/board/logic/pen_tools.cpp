#include "deskpanel/board/pen_tools.h"
#include "common/titles/window_titles.h"

#include <algorithm>
#include <array>

namespace deskpanel {

// The match is exact in case too: "eboard" gives no mode.
std::optional<PenMode> PenModeOf(std::string_view name) {
    if (name == "Normal") return PenMode::kNormal;
    if (name == "eBoard") return PenMode::kEboard;
    if (name == "Desktop") return PenMode::kDesktop;
    return std::nullopt;
}

PenStyleBlock DefaultPen(PenMode mode) {
    if (mode == PenMode::kEboard) return {255, 255, 255, 5};
    return {};
}

// Works on a copy and returns it unchanged for a name it does not know. "option_2" sets width 10;
// "option_6" takes entry 2 of the table, 11, 106, 230, and leaves the width alone.
PenStyleBlock ApplyPenOption(std::string_view option, PenStyleBlock pen) {
    struct Colour {
        int r, g, b;
    };
    // The order is part of the option names: entry i belongs to option i + 4, so an insertion
    // shifts the later colours.
    static constexpr std::array<Colour, 12> kColours = {{{242, 24, 24},
                                                         {255, 213, 0},
                                                         {11, 106, 230},
                                                         {0, 0, 0},
                                                         {50, 30, 181},
                                                         {50, 110, 217},
                                                         {48, 108, 0},
                                                         {10, 183, 82},
                                                         {255, 30, 207},
                                                         {78, 161, 183},
                                                         {139, 126, 110},
                                                         {255, 255, 255}}};
    constexpr std::string_view kPrefix = "option_";
    if (!option.starts_with(kPrefix)) return pen;
    const std::string_view digits = option.substr(kPrefix.size());
    int n = 0;
    for (const char c : digits) {
        // Stopping once n is above 100 keeps a long run of digits from overflowing it; n can reach
        // 1009 at most.
        if (c < '0' || c > '9' || n > 100) return pen;
        n = n * 10 + (c - '0');
    }
    // Refuses "option_" alone and leading zeros, so "option_04" is not taken for option 4.
    if (digits.empty() || digits.front() == '0') return pen;
    if (n >= 1 && n <= 3) {
        pen.width = 5 * n;
    } else if (n >= 4 && n <= 15) {
        const Colour& c = kColours[static_cast<std::size_t>(n - 4)];
        pen.red = c.r;
        pen.green = c.g;
        pen.blue = c.b;
    }
    return pen;
}

int EraserSizeFromCode(int code, int current) {
    switch (code) {
        case 1:
            return 64;
        case 2:
            return 96;
        case 3:
            return 128;
        default:
            return current;
    }
}

const char* EraserPicture(int size) {
    switch (size) {
        case 64:
            return "eboard/51.png";
        case 96:
            return "eboard/52.png";
        case 128:
            return "eboard/53.png";
        default:
            return "eboard/48.png";
    }
}

PenModeTitles TitlesOf(PenMode mode) {
    switch (mode) {
        case PenMode::kEboard:
            return {crest::titles::kBoardPenSet, crest::titles::kBoardClear,
                    crest::titles::kBoardToolBar, crest::titles::kBoard,
                    crest::titles::kBoardCanvas};
        case PenMode::kDesktop:
            return {crest::titles::kDesktopPenSet, crest::titles::kDesktopClear,
                    crest::titles::kDesktopPenRight, crest::titles::kDesktopPenBar,
                    crest::titles::kDesktopCanvas};
        case PenMode::kNormal:
        default:
            return {crest::titles::kNormalPenSet, crest::titles::kNormalClear,
                    crest::titles::kNormalPenBar, crest::titles::kNormalPenBar,
                    crest::titles::kNormalCanvas};
    }
}

int ClearCommandOf(PenMode mode) {
    switch (mode) {
        case PenMode::kDesktop:
            return 0;
        case PenMode::kEboard:
            return 1;
        case PenMode::kNormal:
        default:
            return 2;
    }
}

void ClearKnob::OnPress(int x, bool onKnob) {
    pressX_ = x;
    if (onKnob) dragging_ = true;
}

std::optional<int> ClearKnob::OnMove(int x) {
    if (!dragging_) return std::nullopt;
    // x_ keeps the unclamped position for OnRelease to judge; only the returned value is held
    // between kHome and kFar.
    x_ = kHome + (x - pressX_);
    if (x_ <= kHome) return kHome;
    if (x_ < kFar) return x_;
    return kFar;
}

// Let go between the ends, the knob returns home; at kFar or beyond, it clears. A press without a
// move leaves x_ at kHome, so the default Release is returned.
ClearKnob::Release ClearKnob::OnRelease() {
    Release r;
    if (dragging_) {
        if (x_ > kHome && x_ < kFar) {
            r.knobX = kHome;
        } else if (x_ > kFar - 1) {
            r.clear = true;
            r.knobX = kAfterClear;
        }
    }
    dragging_ = false;
    x_ = kHome;
    return r;
}

void HandleDrag::OnPress(PointXY press, crest::win::Rect handle) {
    pressed_ = true;
    moved_ = false;
    press_ = press;
    rect_ = handle;
}

std::optional<HandleDrag::Move> HandleDrag::OnMove(PointXY pointer, int screenWidth,
                                                   int screenHeight) {
    if (!pressed_) return std::nullopt;
    // press_ stays fixed while rect_ adds up the differences, so the pointer must be given
    // relative to the moving handle; screen coordinates would count the same distance again on
    // each move.
    const int dx = pointer.x - press_.x;
    const int dy = pointer.y - press_.y;
    // Stays set even when the pointer comes back to the press point.
    if (dx != 0 || dy != 0) moved_ = true;
    // The press point stays under the pointer as the window moves along.
    rect_.x = std::clamp(rect_.x + dx, 0, std::max(0, screenWidth - kToolBarDx));
    // The inner max keeps the upper bound from falling below 0 on a small screen, as std::clamp
    // needs its bounds in order.
    rect_.y = std::clamp(rect_.y + dy, 0, std::max(0, screenHeight - kHandleSize));
    Move m;
    m.handle = rect_;
    m.toolBar = {rect_.x + kToolBarDx, rect_.y + kToolBarDy, 427, 64};
    return m;
}

PopupPlace PenSetPlace(PenMode mode) {
    if (mode == PenMode::kDesktop) return {-48, -60, 168, 50, true, true};
    return {-120, -170, 328, 164, true, false};
}

PopupPlace ClearPlace(PenMode mode) {
    if (mode == PenMode::kDesktop) return {-83, -129, 210, 119, false, true};
    return {-68, -125, 210, 119, true, false};
}

// The Normal pen's settings at corner (600, 1000) land at (480, 830), sized 328 x 164.
crest::win::Rect PopupRect(const PopupPlace& place, PointXY buttonCorner) {
    return {buttonCorner.x + place.dx, buttonCorner.y + place.dy, place.width, place.height};
}

}  // namespace deskpanel
