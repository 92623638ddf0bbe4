#pragma once
// What a grab of the screen shows, measured: the share of an area in one
// colour, whether a picture stands at a place, ink along a path.

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include "harness/x_window.h"
#include "x_screen.h"

namespace desktop {

QImage ToImage(const crest::harness::Grab& grab);

// The largest difference of one channel between two colours.
int ColourDistance(QRgb a, QRgb b);

// The share (0..1) of the pixels of `area` within `tolerance` of `colour`.
double ShareOf(const QImage& image, const QRect& area, QRgb colour, int tolerance = 24);
// The colour most pixels of `area` have (exactly).
QRgb CommonColour(const QImage& image, const QRect& area);

// The share (0..1) of the opaque pixels of `picture` that the screen shows
// as they are when the picture's top-left stands at `at`.
double PictureShown(const QImage& screen, QPoint at, const QImage& picture, int tolerance = 24);

// The points of `path` near which (within `radius`) `image` holds a pixel
// far from the same pixel of `reference` (ink over what was there), counted.
int InkedPoints(const QImage& image, const std::vector<ScreenPoint>& path, const QImage& reference,
                int radius = 3, int distance = 80);

}  // namespace desktop
