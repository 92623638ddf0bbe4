/*
 * Replaces every pixel equal to the opaque colour key with kBesideColourKey, in place, leaving
 * images of other depths than 32 bits unchanged.
 */
#include "drawing/board/board_colours.h"

namespace crest::ink {

void AvoidColourKey(QImage& image) {
    if (image.depth() != 32) return;
    // The comparison includes alpha, so a key-coloured pixel that isn't fully opaque stays.
    const QRgb key = 0xFF000000u | qRgb(gfx::GetRValue(kColourKey), gfx::GetGValue(kColourKey),
                                        gfx::GetBValue(kColourKey));
    const QRgb beside =
        0xFF000000u | qRgb(gfx::GetRValue(kBesideColourKey), gfx::GetGValue(kBesideColourKey),
                           gfx::GetBValue(kBesideColourKey));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key) line[x] = beside;
    }
}

}  // namespace crest::ink
