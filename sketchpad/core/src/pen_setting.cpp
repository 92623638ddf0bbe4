#include "quillpad/pen_setting.h"

namespace quillpad {
namespace {

struct Colour {
    int red, green, blue;
};

// Options 4 to 15. The black is (1, 1, 1) and the white (250, 250, 250).
constexpr Colour kColours[] = {{242, 24, 24},  {255, 213, 0},  {11, 106, 230},  {1, 1, 1},
                               {50, 30, 181},  {50, 110, 217}, {48, 108, 0},    {10, 183, 82},
                               {255, 30, 207}, {78, 161, 183}, {139, 126, 110}, {250, 250, 250}};
constexpr int kWidths[] = {5, 10, 15};  // options 1 to 3

}  // namespace

PenPayload PenSetting::OnOption(int n) {
    if (n >= 1 && n <= 3) {
        width_ = kWidths[n - 1];
    } else if (n >= 4 && n <= 15) {
        const Colour& c = kColours[n - 4];
        red_ = c.red, green_ = c.green, blue_ = c.blue;
    }
    return Pen();
}

}  // namespace quillpad
