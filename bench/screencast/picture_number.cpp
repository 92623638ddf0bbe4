/*
 * Draws a number into a picture as a row of light and dark cells and reads it back from brightness
 * samples. The bits come lowest first, then all again inverted as a check.
 */
#include "picture_number.h"

#include <cstdint>

namespace cast_bench {

void DrawPictureNumber(AVFrame& picture, int number) {
    for (int cell = 0; cell < 2 * kNumberBits; ++cell) {
        const int bit = cell % kNumberBits;
        // For number 5, bit 1 is 0: cell 1 is dark and cell kNumberBits + 1 light.
        const bool on = ((number >> bit) & 1) != (cell >= kNumberBits);
        const std::uint8_t luma = on ? 235 : 16;
        for (int y = 0; y < kNumberCell; ++y) {
            std::uint8_t* row = picture.data[0] + y * picture.linesize[0] + cell * kNumberCell;
            for (int x = 0; x < kNumberCell; ++x) row[x] = luma;
        }
        // Neutral chroma, at half size in both directions, leaves the cells grey.
        for (int plane = 1; plane <= 2; ++plane) {
            for (int y = 0; y < kNumberCell / 2; ++y) {
                std::uint8_t* row =
                    picture.data[plane] + y * picture.linesize[plane] + cell * kNumberCell / 2;
                for (int x = 0; x < kNumberCell / 2; ++x) row[x] = 128;
            }
        }
    }
}

int ReadPictureNumber(const std::function<int(int x)>& brightness) {
    int number = 0;
    for (int bit = 0; bit < kNumberBits; ++bit) {
        const bool on = brightness(bit * kNumberCell + kNumberCell / 2) > 128;
        const bool inverted = brightness((bit + kNumberBits) * kNumberCell + kNumberCell / 2) > 128;
        // A cell and its inverse must differ, so an evenly lit area gives -1 rather than 0.
        if (on == inverted) return -1;
        if (on) number |= 1 << bit;
    }
    return number;
}

}  // namespace cast_bench
