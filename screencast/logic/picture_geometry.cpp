/*
 * Centres a picture in a window at its own size; a side longer than the window starts at 0.
 */
#include "screencast/picture_geometry.h"

namespace crest::cast {

PictureRect PlacePicture(int picture_width, int picture_height, int window_width,
                         int window_height) {
    PictureRect rect;
    rect.width = picture_width;
    rect.height = picture_height;
    // A picture 1080 wide in a window 1920 wide gets x = 420.
    rect.x = picture_width > window_width ? 0 : (window_width - picture_width) / 2;
    rect.y = picture_height > window_height ? 0 : (window_height - picture_height) / 2;
    return rect;
}

}  // namespace crest::cast
