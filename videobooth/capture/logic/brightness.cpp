#include "dorided/brightness.h"

#include <algorithm>
#include <cstdio>

namespace crest::booth {

int ClampBrightness(int value) { return std::clamp(value, 0, 100); }

std::string BrightnessFilterText(int value) {
    const float d = static_cast<float>(ClampBrightness(value) - kNeutralBrightness);
    // Darker steps are half as strong as brighter ones: -0.1 at 0, 0.2 at 100.
    const float eq = d < 0 ? d / 100.0f * 0.2f : d / 100.0f * 0.4f;
    char text[64];
    std::snprintf(text, sizeof text, "eq=brightness=%f[out]", static_cast<double>(eq));
    return text;
}

}  // namespace crest::booth
