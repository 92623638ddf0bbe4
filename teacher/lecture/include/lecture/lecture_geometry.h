#pragma once
// Where the lecture screen's windows go on a screen of W x H, and the
// content area's colour themes.

#include <optional>
#include <string>

#include "common/geometry/point.h"
#include "platform/win/types.h"

namespace lectern {

using crest::win::Rect;

using Point = crest::geo::Point;

// The material at `path` is a presentation (extension "ppt" or "pptx",
// any letter case).
bool IsPresentationPath(const std::string& path);

// The logo: 95 x 54 at (7, 6), or 96 x 53 where the group-teaching mark shows.
Rect LogoRect(bool group_teaching);
Rect LowerLeftRect(int W, int H);
// 394 wide for a presentation (page label and slide buttons), else 164.
Rect LowerRightRect(const std::string& path, int W, int H);
// The right tool bar: x 10 on side "1", else W - 90.
Rect RightBarRect(const std::string& side, int W, int H);
// Where the tool windows are made (hidden) before they are first placed.
Rect LowerRightStartRect(int W, int H);
Rect RightBarStartRect(int W, int H);
// The "pos" of the lecture window's empty hint.
Point EmptyTipsPos(int W, int H);
// The resource switcher above the lower-right strip.
Rect SwitcherRect(const Rect& strip);
// The slide list above the strip's page button, `height` high.
Rect SlideListRect(const Rect& strip, int height);

// The background colour of theme "1" to "4"; nothing for any other code.
std::optional<std::string> ThemeColour(const std::string& code);

}  // namespace lectern
