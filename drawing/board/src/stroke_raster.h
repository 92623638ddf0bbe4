#pragma once
// Solid wide polylines as a geometric pen draws them (round joins and caps,
// no antialiasing), written straight into a 32-bit image with the copy-pen
// or mask-pen raster operation. A paint pass draws thousands of strokes, and
// this is many times quicker than a general path stroker.

#include <QImage>
#include <QRect>
#include <cstddef>

#include "drawing/board/geometry.h"

namespace crest::ink {

// True when the image is one of the 32-bit formats the rasteriser writes.
bool CanRasterStrokes(const QImage& image);

// Draws the polyline through pts[0..n) with a pen of `width` pixels in
// `rgb` (0xRRGGBB); with `mask` the pen is ANDed with the pixels. With a
// clip only pixels inside it change, and pieces that cannot reach it are
// skipped.
void RasterPolyline(QImage& image, const Point* pts, std::size_t n, int width, QRgb rgb, bool mask,
                    const QRect* clip = nullptr);

}  // namespace crest::ink
