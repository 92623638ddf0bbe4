#pragma once
// The booth's brightness setting (0 to 100, 50 neutral) as an FFmpeg eq filter.

#include <string>

namespace crest::booth {

inline constexpr int kNeutralBrightness = 50;

int ClampBrightness(int value);
// "eq=brightness=%f[out]": -0.1 at 0 to 0.2 at 100, in single precision.
std::string BrightnessFilterText(int value);

}  // namespace crest::booth
