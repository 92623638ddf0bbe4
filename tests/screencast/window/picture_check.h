#pragma once
// Checks of a grabbed window against the sender's test picture: four
// coloured quadrants (red, green, blue, white) on black.

#include <cstdint>

#include "harness/x_window.h"
#include "screencast/picture_geometry.h"

namespace crest::cast::testing {

using harness::CaptureXWindow;
using harness::Grab;
using harness::SavePng;
using harness::TestXWindow;

// True when `pixel` (0xRRGGBB) is close to r, g, b.
bool Near(std::uint32_t pixel, int r, int g, int b);

// True when the four quadrants are inside `rect` and black is around it.
bool PictureAt(const Grab& image, PictureRect rect);
// Expects the same, naming what is wrong.
void ExpectPictureAt(const Grab& image, PictureRect rect);

}  // namespace crest::cast::testing
