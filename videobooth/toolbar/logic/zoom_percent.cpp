#include "dorided/zoom_percent.h"

#include <cstdio>

namespace crest::booth {

std::optional<int> ZoomPercent::Next(bool in) const {
    if (in) {
        if (value_ >= kHighest) return std::nullopt;
        return value_ + kStep;
    }
    if (value_ <= kLowest) return std::nullopt;
    return value_ - kStep;
}

std::string ZoomText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

}  // namespace crest::booth
