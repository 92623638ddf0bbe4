#pragma once
// Small rules of the client window: the drop-down heights, the switch tips,
// the cameras whose picture starts turned, and the class.ini list text.

#include <istream>
#include <string>
#include <vector>

namespace crest::booth {

enum class DropDownKind { kRatio, kDevice };

// 28 pixels an entry; sizes show at most 3 entries, cameras at most 4,
// and either list with more shows 84 pixels.
int DropDownHeight(DropDownKind kind, int entries);

// The tip over the picture while its size or its camera changes, by the
// fitted width.
std::string RatioSwitchTip(int fittedWidth);
std::string DeviceSwitchTip(int fittedWidth);

// True when a line of `devices` (blanks at both ends trimmed) is `camera`
// exactly: the camera's picture starts a quarter turned to the right.
bool IsTurnedCamera(std::istream& devices, const std::string& camera);

// The file names, each followed by '|' ("a.jpg|b.jpg|").
std::string ImagesValue(const std::vector<std::string>& names);

}  // namespace crest::booth
