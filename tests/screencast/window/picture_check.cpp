/*
 * Checks that a grabbed image shows a four-coloured test picture at a given rectangle with black
 * around it. One function answers yes or no, which suits polling, and the other reports each
 * failing sample to the test by name. Both take the same sample points, so a change to one belongs
 * in the other too.
 */
#include "picture_check.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace crest::cast::testing {

// The pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Each channel must
// differ by less than 40, so 216 passes for 255 and 215 does not.
bool Near(std::uint32_t pixel, int r, int g, int b) {
    const int pr = static_cast<int>(pixel >> 16 & 0xff);
    const int pg = static_cast<int>(pixel >> 8 & 0xff);
    const int pb = static_cast<int>(pixel & 0xff);
    return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
}

bool PictureAt(const Grab& image, PictureRect rect) {
    if (image.width <= 0) return false;
    // Quarter steps land in the middle of each quadrant, away from blurred edges: a 400x200
    // picture at (100, 50) is sampled for red at (200, 100) and for white at (400, 200).
    const int qx = rect.width / 4;
    const int qy = rect.height / 4;
    return Near(image.at(rect.x + qx, rect.y + qy), 255, 0, 0) &&
           Near(image.at(rect.x + 3 * qx, rect.y + qy), 0, 255, 0) &&
           Near(image.at(rect.x + qx, rect.y + 3 * qy), 0, 0, 255) &&
           Near(image.at(rect.x + 3 * qx, rect.y + 3 * qy), 255, 255, 255) &&
           Near(image.at(rect.x - 5, rect.y + 2 * qy), 0, 0, 0) &&
           Near(image.at(rect.x + rect.width + 5, rect.y + 2 * qy), 0, 0, 0) &&
           (rect.y <= 5 || Near(image.at(rect.x + 2 * qx, rect.y - 5), 0, 0, 0));
}

void ExpectPictureAt(const Grab& image, PictureRect rect) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_GT(image.width, 0) << "nothing grabbed";
    const int qx = rect.width / 4;
    const int qy = rect.height / 4;
    EXPECT_TRUE(Near(image.at(rect.x + qx, rect.y + qy), 255, 0, 0)) << "top left red";
    EXPECT_TRUE(Near(image.at(rect.x + 3 * qx, rect.y + qy), 0, 255, 0)) << "top right green";
    EXPECT_TRUE(Near(image.at(rect.x + qx, rect.y + 3 * qy), 0, 0, 255)) << "bottom left blue";
    EXPECT_TRUE(Near(image.at(rect.x + 3 * qx, rect.y + 3 * qy), 255, 255, 255))
        << "bottom right white";
    EXPECT_TRUE(Near(image.at(rect.x - 5, rect.y + 2 * qy), 0, 0, 0)) << "left of the picture";
    EXPECT_TRUE(Near(image.at(rect.x + rect.width + 5, rect.y + 2 * qy), 0, 0, 0)) << "right of it";
    // Nearer the top than this, the sample five rows above could fall outside the image.
    if (rect.y > 5) {
        EXPECT_TRUE(Near(image.at(rect.x + 2 * qx, rect.y - 5), 0, 0, 0)) << "above it";
    }
}

}  // namespace crest::cast::testing
