/*
 * Measures screen grabs as QImages: how much of an area has a colour, which colour is commonest,
 * how much of a picture is visible and where ink covers a path. ToImage makes the image, and the
 * tolerant comparisons all rest on ColourDistance. The functions keep no state.
 */
#include "screen_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace desktop {

QImage ToImage(const crest::harness::Grab& grab) {
    QImage image(grab.width, grab.height, QImage::Format_RGB32);
    for (int y = 0; y < grab.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Format_RGB32 expects the top byte to be 0xff, so it is filled in whatever the grab holds
        // there.
        for (int x = 0; x < grab.width; ++x) line[x] = grab.at(x, y) | 0xff000000u;
    }
    return image;
}

int ColourDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The share is of the part inside the image: with half of a 100x100 area outside, 5000 pixels
// count as the whole. An area wholly outside gives 0.
double ShareOf(const QImage& image, const QRect& area, QRgb colour, int tolerance) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return 0;
    long near = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ColourDistance(image.pixel(x, y), colour) <= tolerance) ++near;
    return static_cast<double>(near) / (static_cast<double>(r.width()) * r.height());
}

// On a tie the numerically smallest colour wins, as the map is ordered and only a greater count
// replaces the best. An area outside the image gives 0.
QRgb CommonColour(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    std::map<QRgb, long> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    long most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            best = colour;
        }
    }
    return best;
}

double PictureShown(const QImage& screen, QPoint at, const QImage& picture, int tolerance) {
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    long opaque = 0, shown = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const QRgb want = p.pixel(x, y);
            if (qAlpha(want) < 255) continue;
            ++opaque;
            const QPoint s = at + QPoint(x, y);
            // An opaque pixel that falls off the screen counts as not shown, so a picture half
            // outside reaches 0.5 at most.
            if (screen.rect().contains(s) && ColourDistance(screen.pixel(s), want) <= tolerance)
                ++shown;
        }
    }
    return opaque > 0 ? static_cast<double>(shown) / opaque : 0;
}

int InkedPoints(const QImage& image, const std::vector<ScreenPoint>& path, const QImage& reference,
                int radius, int distance) {
    int inked = 0;
    for (const ScreenPoint& p : path) {
        bool found = false;
        // Searches a square around the point, 7x7 pixels for radius 3, and stops at the first
        // differing pixel, so a point counts once at most.
        for (int dy = -radius; dy <= radius && !found; ++dy) {
            for (int dx = -radius; dx <= radius && !found; ++dx) {
                const QPoint q(p.x + dx, p.y + dy);
                found = image.rect().contains(q) && reference.rect().contains(q) &&
                        ColourDistance(image.pixel(q), reference.pixel(q)) > distance;
            }
        }
        if (found) ++inked;
    }
    return inked;
}

}  // namespace desktop
