#include "bar_order.h"

#include <array>
#include <map>

namespace crest::booth::testing {

char BarLetter(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xff), g = static_cast<int>(rgb >> 8 & 0xff),
              b = static_cast<int>(rgb & 0xff);
    auto high = [](int c) { return c > 150; };
    auto low = [](int c) { return c < 100; };
    if (high(r) && low(g) && low(b)) return 'R';
    if (low(r) && high(g) && low(b)) return 'G';
    if (high(r) && high(g) && low(b)) return 'Y';
    if (low(r) && low(g) && high(b)) return 'B';
    if (high(r) && low(g) && high(b)) return 'M';
    if (low(r) && high(g) && high(b)) return 'C';
    return '?';
}

std::string BarOrder(const std::function<std::uint32_t(int x, int y)>& rgbAt, int width, int height,
                     bool down) {
    // At two places across each bar and nine along it. The clock, the grey
    // block, the chequer board and the moving stripe cover some of them: the
    // bar takes the colour seen at least three times and twice as often as
    // any other.
    static constexpr std::array<double, 9> kAlong = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
    static constexpr std::array<double, 2> kAcross = {0.3, 0.7};
    std::string order;
    for (int bar = 0; bar < 6; ++bar) {
        std::map<char, int> votes;
        for (double along : kAlong) {
            for (double place : kAcross) {
                const double across = (bar + place) / 6.0;
                const int x = static_cast<int>((down ? along : across) * width);
                const int y = static_cast<int>((down ? across : along) * height);
                ++votes[BarLetter(rgbAt(x, y))];
            }
        }
        char best = '?';
        int most = 0, second = 0;
        for (const auto& [letter, n] : votes) {
            if (letter == '?') continue;
            if (n > most) {
                second = most;
                best = letter;
                most = n;
            } else if (n > second) {
                second = n;
            }
        }
        order += most >= 3 && most >= 2 * second ? best : '?';
    }
    return order;
}

}  // namespace crest::booth::testing
