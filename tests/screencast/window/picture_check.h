#pragma once
// Checks of a grabbed window against the sender's test picture: four
// coloured quadrants (red, green, blue, white) on black.

#include <cstdint>

#include "screencast/picture_geometry.h"
#include "test_x_window.h"

namespace crest::cast::testing {

// True when `pixel` (0xRRGGBB) is close to r, g, b.
bool Near(std::uint32_t pixel, int r, int g, int b);

// Expects the four quadrants inside `rect` and black around it.
void ExpectPictureAt(const Grab& image, PictureRect rect);

}  // namespace crest::cast::testing
