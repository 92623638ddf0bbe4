#pragma once
// Where a picture goes in the window: centred and unscaled; a picture wider
// (taller) than the window starts at its left (top) edge and is cut there.

#include "platform/win/types.h"

namespace crest::cast {

// The picture's place in window coordinates.
using PictureRect = win::Rect;

PictureRect PlacePicture(int picture_width, int picture_height, int window_width,
                         int window_height);

}  // namespace crest::cast
