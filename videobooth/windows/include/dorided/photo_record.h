#pragma once
// One photo the booth took: where the picture window shows it, what its
// zoom starts from, its file's pixel size and turn, and the turned copies
// the picture window made of it.

#include <array>
#include <string>

#include "dorided/view_geometry.h"

namespace crest::booth {

struct PhotoRecord {
    int id = 0;          // the running photo number
    PictureView view;    // its rectangle, base size, zoom and pan
    int pixelWidth = 0;  // the file's size, after the turn
    int pixelHeight = 0;
    int angle = 0;  // 0, 90, 180 or 270 clockwise
    std::string path;
    // The copies turned by 90, 180 and 270; empty until made.
    std::array<std::string, 3> turned;
};

}  // namespace crest::booth
