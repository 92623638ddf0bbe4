#include "stroke_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace crest::ink {
namespace {

class SpanWriter {
  public:
    // Writes inside `area` (within the image).
    SpanWriter(QImage& image, QRgb rgb, bool mask, const QRect& area)
        : bits_(reinterpret_cast<QRgb*>(image.bits())),
          stride_(image.bytesPerLine() / 4),
          left_(area.left()),
          top_(area.top()),
          right_(area.right()),
          bottom_(area.bottom()),
          pen_(0xFF000000u | (rgb & 0xFFFFFFu)),
          mask_(mask) {}

    // Pixels (x0..x1, y), both ends included.
    void Row(int y, int x0, int x1) {
        if (y < top_ || y > bottom_) return;
        x0 = std::max(x0, left_), x1 = std::min(x1, right_);
        QRgb* row = bits_ + static_cast<std::ptrdiff_t>(y) * stride_;
        if (mask_) {
            for (int x = x0; x <= x1; ++x) row[x] &= pen_;
        } else {
            for (int x = x0; x <= x1; ++x) row[x] = pen_;
        }
    }
    // Pixels (x, y0..y1), both ends included.
    void Column(int x, int y0, int y1) {
        if (x < left_ || x > right_) return;
        y0 = std::max(y0, top_), y1 = std::min(y1, bottom_);
        QRgb* p = bits_ + static_cast<std::ptrdiff_t>(y0) * stride_ + x;
        for (int y = y0; y <= y1; ++y, p += stride_) *p = mask_ ? (*p & pen_) : pen_;
    }

  private:
    QRgb* bits_;
    std::ptrdiff_t stride_;
    int left_, top_, right_, bottom_;
    QRgb pen_;
    bool mask_;
};

// The round tip of a pen: for each row offset, the column offsets it covers.
struct Disc {
    int lo = 0, hi = 0;
    std::vector<std::pair<int, int>> rows;  // per dy from lo: [dx0, dx1]

    explicit Disc(int width) {
        lo = -(width - 1) / 2;
        hi = width / 2;
        const double c = (lo + hi) / 2.0, r = width / 2.0;
        for (int dy = lo; dy <= hi; ++dy) {
            int a = hi + 1, b = lo - 1;
            for (int dx = lo; dx <= hi; ++dx) {
                if (width <= 2 || (dx - c) * (dx - c) + (dy - c) * (dy - c) <= r * r + 0.25) {
                    a = std::min(a, dx);
                    b = std::max(b, dx);
                }
            }
            rows.emplace_back(a, b);
        }
    }
};

// A straight piece of the polyline: at each step along the major axis a
// run across it, as long as the pen is wide measured along that axis. The
// last pixel is left out when the next piece starts there.
void Segment(SpanWriter& out, Point a, Point b, int width, bool last) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int major = std::max(adx, ady), minor = std::min(adx, ady);
    if (major == 0) return;
    int run = width;
    if (width > 1 && minor != 0) {
        const double len =
            std::sqrt(static_cast<double>(major) * major + static_cast<double>(minor) * minor);
        run = std::max(1, static_cast<int>(width * len / major + 0.5));
    }
    const int lo = -(run - 1) / 2, hi = run / 2;
    const int steps = last ? major : major - 1;
    // Bresenham along the major axis, the minor coordinate rounded.
    const int sMajor = (adx >= ady ? dx : dy) > 0 ? 1 : -1;
    const int sMinor = (adx >= ady ? dy : dx) > 0 ? 1 : -1;
    int err = major / 2, m = 0;
    for (int i = 0; i <= steps; ++i) {
        if (adx >= ady)
            out.Column(a.x + i * sMajor, a.y + m + lo, a.y + m + hi);
        else
            out.Row(a.y + i * sMajor, a.x + m + lo, a.x + m + hi);
        err += minor;
        if (err >= major) {
            err -= major;
            m += sMinor;
        }
    }
}

// A joint needs the round tip where the pieces turn sharply or change their
// major axis; elsewhere their runs already overlap.
bool NeedsTip(Point a, Point b, Point c) {
    const int ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    if ((std::abs(ux) >= std::abs(uy)) != (std::abs(vx) >= std::abs(vy))) return true;
    const long long dot = static_cast<long long>(ux) * vx + static_cast<long long>(uy) * vy;
    const long long uu = static_cast<long long>(ux) * ux + static_cast<long long>(uy) * uy;
    const long long vv = static_cast<long long>(vx) * vx + static_cast<long long>(vy) * vy;
    // cos(turn) below 0.9 (a turn of about 25 degrees or more)
    return dot <= 0 || static_cast<double>(dot) * dot < 0.81 * static_cast<double>(uu) * vv;
}

}  // namespace

bool CanRasterStrokes(const QImage& image) {
    const auto f = image.format();
    return !image.isNull() && (f == QImage::Format_ARGB32_Premultiplied ||
                               f == QImage::Format_RGB32 || f == QImage::Format_ARGB32);
}

void RasterPolyline(QImage& image, const Point* pts, std::size_t n, int width, QRgb rgb, bool mask,
                    const QRect* clip) {
    if (n < 2 || !CanRasterStrokes(image)) return;
    width = std::max(1, width);
    const QRect area = clip != nullptr ? (*clip & image.rect()) : image.rect();
    if (area.isEmpty()) return;
    SpanWriter out(image, rgb, mask, area);
    // How far past its path a piece may write: diagonal runs and round tips.
    const int reach = width + 1;
    auto near = [&](Point a, Point b) {
        return std::max(a.x, b.x) + reach >= area.left() &&
               std::min(a.x, b.x) - reach <= area.right() &&
               std::max(a.y, b.y) + reach >= area.top() &&
               std::min(a.y, b.y) - reach <= area.bottom();
    };
    // Pieces overlap at the joints; both operations give the same pixel when
    // applied twice, so nothing needs to be masked out.
    const Disc disc(width);
    auto tip = [&](Point p) {
        for (std::size_t r = 0; r < disc.rows.size(); ++r)
            if (disc.rows[r].first <= disc.rows[r].second)
                out.Row(p.y + disc.lo + static_cast<int>(r), p.x + disc.rows[r].first,
                        p.x + disc.rows[r].second);
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (clip != nullptr && !near(pts[i], pts[i + 1])) continue;
        Segment(out, pts[i], pts[i + 1], width, i + 2 == n);
        if (width > 1 && (i == 0 || NeedsTip(pts[i - 1], pts[i], pts[i + 1]))) tip(pts[i]);
    }
    if (width > 1) tip(pts[n - 1]);
}

}  // namespace crest::ink
