/*
 * Keeps the pen's width and colour, and changes one of them for each click on a numbered option.
 */
#include "quillpad/pen_setting.h"

#include <charconv>
#include <string>

namespace quillpad {
namespace {

struct Colour {
    int red, green, blue;
};

// option_4 to option_15. The black is (1, 1, 1) and the white (250, 250, 250).
constexpr Colour kColours[] = {{242, 24, 24},  {255, 213, 0},  {11, 106, 230},  {1, 1, 1},
                               {50, 30, 181},  {50, 110, 217}, {48, 108, 0},    {10, 183, 82},
                               {255, 30, 207}, {78, 161, 183}, {139, 126, 110}, {250, 250, 250}};
constexpr int kWidths[] = {5, 10, 15};  // option_1 to option_3

// n of "option_n"; 0 for another name.
int OptionNumber(std::string_view name) {
    constexpr std::string_view prefix = "option_";
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = name.substr(prefix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The number must fill the rest of the name: "option_", "option_7x" and a number too large for
    // int all give 0.
    return ec == std::errc() && end == digits.data() + digits.size() ? n : 0;
}

}  // namespace

// A name outside option_1 to option_15 changes nothing and still answers the current pen. For
// "option_6", n is 6 and the index 2, so the colour becomes (11, 106, 230) and the width stays.
PenPayload PenSetting::OnClick(std::string_view option) {
    const int n = OptionNumber(option);
    if (n >= 1 && n <= 3) {
        width_ = kWidths[n - 1];
    } else if (n >= 4 && n <= 15) {
        const Colour& c = kColours[n - 4];
        red_ = c.red, green_ = c.green, blue_ = c.blue;
    }
    return Pen();
}

}  // namespace quillpad
