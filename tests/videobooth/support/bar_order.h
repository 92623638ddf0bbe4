#pragma once
// The colour bars of testsrc2 (red, green, yellow, blue, magenta, cyan, left
// to right) read off a picture, to see how it is turned: "RGYBMC" upright,
// the same from top to bottom after a right turn.

#include <cstdint>
#include <functional>
#include <string>

namespace crest::booth::testing {

// The letter (R G Y B M C, or '?' for none of them) of a 0xRRGGBB colour.
char BarLetter(std::uint32_t rgb);

// The six bars' letters across (left to right, bars standing) or down (top
// to bottom, bars lying) a width x height picture; each bar is read at 18
// points and takes the letter that clearly wins among them.
std::string BarOrder(const std::function<std::uint32_t(int x, int y)>& rgbAt, int width, int height,
                     bool down);

}  // namespace crest::booth::testing
