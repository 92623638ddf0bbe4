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
    // Across the bars at their middles; along them at five places clear of
    // the clock (top left) and the chequer board (bottom right).
    static constexpr std::array<double, 5> kAlong = {0.2, 0.3, 0.4, 0.5, 0.55};
    std::string order;
    for (int bar = 0; bar < 6; ++bar) {
        std::map<char, int> votes;
        for (double along : kAlong) {
            const double across = (bar + 0.5) / 6.0;
            const int x = static_cast<int>((down ? along : across) * width);
            const int y = static_cast<int>((down ? across : along) * height);
            ++votes[BarLetter(rgbAt(x, y))];
        }
        char best = '?';
        int most = 0;
        for (const auto& [letter, n] : votes)
            if (n > most) best = letter, most = n;
        order += most >= 3 ? best : '?';
    }
    return order;
}

}  // namespace crest::booth::testing
