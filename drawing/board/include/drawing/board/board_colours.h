#pragma once
// The colours the board paints with, and its colour key: pixels of the key
// show the window below the board and let clicks through to it.

#include <QImage>

#include "platform/gfx/colour.h"

namespace crest::ink {

inline constexpr gfx::ColorRef kColourKey = gfx::Rgb(51, 51, 51);
// Painted where a picture must not open a hole: the key one step lighter.
inline constexpr gfx::ColorRef kBesideColourKey = gfx::Rgb(52, 52, 52);
inline constexpr gfx::ColorRef kWritingGridColour = gfx::Rgb(113, 156, 67);
// The page strip's backdrop and the bands between its pages.
inline constexpr gfx::ColorRef kPageBackdrop = gfx::Rgb(203, 207, 212);

// Turns every opaque pixel of exactly the key colour into kBesideColourKey.
void AvoidColourKey(QImage& image);

}  // namespace crest::ink
