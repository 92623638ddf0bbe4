#pragma once
// Where a picture goes in the window: centred and unscaled; a picture wider
// (taller) than the window starts at its left (top) edge and is cut there.

namespace crest::cast {

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRect&) const = default;
};

PictureRect PlacePicture(int picture_width, int picture_height, int window_width,
                         int window_height);

}  // namespace crest::cast
