/*
 * Draws pen strokes as polylines straight into 32-bit image pixels. Segment and Tip turn a piece
 * or a joint into rows and columns, and a writer passed as a template argument decides which of
 * those pixels change. DrawPieces paints back to front, choosing between a clipping and a
 * non-clipping writer piece by piece. FrontToBack instead takes strokes from the front, settles a
 * pixel once, and needs Finish after the last stroke. Group boxes let both ways skip stretches of
 * a stroke without looking at their points.
 */
#include "stroke_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "drawing/board/cell_mask.h"

namespace crest::ink {
namespace {

// Writes the pen's pixels within the target's area; with `kCells`, only in
// its marked cells too. Two versions, so the common one stays lean.
template <bool kCells>
class SpanWriter {
  public:
    // The pen is made opaque whatever alpha rgb carries: 0x00FF0000 becomes 0xFFFF0000. An opaque
    // pixel reads the same in premultiplied and plain formats. With mask the pen is ANDed into the
    // pixel instead of replacing it, so that pen turns 0xFFFFFF00 into 0xFFFF0000.
    SpanWriter(const RasterTarget& t, QRgb rgb, bool mask)
        : bits_(t.bits),
          stride_(t.stride),
          left_(t.area.left()),
          top_(t.area.top()),
          right_(t.area.right()),
          bottom_(t.area.bottom()),
          cells_(t.cells),
          pen_(0xFF000000u | (rgb & 0xFFFFFFu)),
          mask_(mask) {}

    // Pixels (x0..x1, y), both ends included.
    void Row(int y, int x0, int x1) {
        if (y < top_ || y > bottom_) return;
        x0 = std::max(x0, left_), x1 = std::min(x1, right_);
        if (x0 > x1) return;
        QRgb* row = bits_ + static_cast<std::ptrdiff_t>(y) * stride_;
        if constexpr (!kCells) {
            Fill(row, x0, x1);
            return;
        }
        // Cell by cell: only the marked ones are written.
        const std::uint8_t* marks = cells_->RowOfPixelRow(y);
        // Were cells 16 pixels wide, 10..40 would be split into 10..15, 16..31 and 32..40, with
        // one mark looked up for each part.
        while (x0 <= x1) {
            const int c = x0 >> CellMask::kShift;
            const int end = std::min(x1, ((c + 1) << CellMask::kShift) - 1);
            if (marks[c] != 0) Fill(row, x0, end);
            x0 = end + 1;
        }
    }
    // Pixels (x, y0..y1), both ends included.
    void Column(int x, int y0, int y1) {
        if (x < left_ || x > right_) return;
        y0 = std::max(y0, top_), y1 = std::min(y1, bottom_);
        QRgb* p = bits_ + static_cast<std::ptrdiff_t>(y0) * stride_ + x;
        for (int y = y0; y <= y1; ++y, p += stride_) {
            if constexpr (kCells) {
                // The loop's own p += stride_ still runs after continue, which keeps p on row y.
                if (!cells_->HasPixel(x, y)) continue;
            }
            *p = mask_ ? (*p & pen_) : pen_;
        }
    }

  private:
    void Fill(QRgb* row, int x0, int x1) const {
        if (mask_) {
            for (int x = x0; x <= x1; ++x) row[x] &= pen_;
        } else {
            for (int x = x0; x <= x1; ++x) row[x] = pen_;
        }
    }

    QRgb* bits_;
    // Counted in pixels, not bytes, as it steps a QRgb pointer.
    std::ptrdiff_t stride_;
    // Inclusive edges, as QRect reports them: right is left + width - 1. The loops and tests
    // therefore use <= and >.
    int left_, top_, right_, bottom_;
    const CellMask* cells_;
    QRgb pen_;
    bool mask_;
};

// Writes the pen's pixels of a piece that lies wholly within the target's
// area (and marked cells): nothing to clip.
class InsideWriter {
  public:
    InsideWriter(const RasterTarget& t, QRgb rgb, bool mask)
        : bits_(t.bits), stride_(t.stride), pen_(0xFF000000u | (rgb & 0xFFFFFFu)), mask_(mask) {}

    // Nothing here checks y, x0 or x1. The caller must have found the whole box of the piece, pen
    // reach included, within the area, or the write lands outside it.
    void Row(int y, int x0, int x1) {
        QRgb* row = bits_ + static_cast<std::ptrdiff_t>(y) * stride_;
        if (mask_) {
            for (int x = x0; x <= x1; ++x) row[x] &= pen_;
        } else {
            for (int x = x0; x <= x1; ++x) row[x] = pen_;
        }
    }
    void Column(int x, int y0, int y1) {
        QRgb* p = bits_ + static_cast<std::ptrdiff_t>(y0) * stride_ + x;
        if (mask_) {
            for (int y = y0; y <= y1; ++y, p += stride_) *p &= pen_;
        } else {
            for (int y = y0; y <= y1; ++y, p += stride_) *p = pen_;
        }
    }

  private:
    QRgb* bits_;
    std::ptrdiff_t stride_;
    QRgb pen_;
    bool mask_;
};

// The round tip of a pen: for each row offset, the column offsets it covers.
struct Disc {
    // First and last offset from the centre pixel, the same for rows and columns: -2..2 for width
    // 5, and -1..2 for width 4, where the extra pixel goes to the positive side.
    int lo = 0, hi = 0;
    std::vector<std::pair<int, int>> rows;  // per dy from lo: [dx0, dx1]

    Disc() = default;
    // Keeps offsets whose distance from the centre c is within the radius, plus a small allowance.
    // For width 5 the limit is 6.5: offset (2,1) at 5 is in and corner (2,2) at 8 is out, so the
    // rows span -1..1, three times -2..2, then -1..1. Widths 1 and 2 are full squares.
    explicit Disc(int width) {
        lo = -(width - 1) / 2;
        hi = width / 2;
        const double c = (lo + hi) / 2.0, r = width / 2.0;
        for (int dy = lo; dy <= hi; ++dy) {
            // Starts crossed, so a row that covers nothing keeps first > second and Tip passes
            // over it.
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

// The tips of the common pen widths, made once.
constexpr int kTabledWidths = 64;
// The table is built on the first call and shared from then on. Width must not exceed
// kTabledWidths, as the index is unchecked; callers make their own Disc for wider pens. Entry 0
// has no rows.
const Disc& TabledDisc(int width) {
    static const std::array<Disc, kTabledWidths + 1> discs = [] {
        std::array<Disc, kTabledWidths + 1> d;
        for (int w = 1; w <= kTabledWidths; ++w) d[static_cast<std::size_t>(w)] = Disc(w);
        return d;
    }();
    return discs[static_cast<std::size_t>(width)];
}

// The pen's round tip centred on p.
template <class Out>
void Tip(Out& out, const Disc& disc, Point p) {
    for (std::size_t row = 0; row < disc.rows.size(); ++row)
        if (disc.rows[row].first <= disc.rows[row].second)
            out.Row(p.y + disc.lo + static_cast<int>(row), p.x + disc.rows[row].first,
                    p.x + disc.rows[row].second);
}

// A straight piece of the polyline: at each step along the major axis a
// run across it, as long as the pen is wide measured along that axis. The
// last pixel is left out when the next piece starts there.
template <class Out>
void Segment(Out& out, Point a, Point b, int width, bool last) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int major = std::max(adx, ady), minor = std::min(adx, ady);
    // Two equal points leave nothing to draw here and would divide by zero below. The caller may
    // still put a tip there.
    if (major == 0) return;
    int run = width;
    if (width > 1 && minor != 0) {
        const double len =
            std::sqrt(static_cast<double>(major) * major + static_cast<double>(minor) * minor);
        // A slanted line needs a longer run to look equally thick: for width 5 and a step of
        // (10,10), 5 * 14.14 / 10 rounds to 7.
        run = std::max(1, static_cast<int>(width * len / major + 0.5));
    }
    const int lo = -(run - 1) / 2, hi = run / 2;
    // Leaving out the end pixel keeps the joint from being drawn twice; the last piece has no
    // successor, so it draws its end.
    const int steps = last ? major : major - 1;
    // Bresenham along the major axis, the minor coordinate rounded.
    const int sMajor = (adx >= ady ? dx : dy) > 0 ? 1 : -1;
    const int sMinor = (adx >= ady ? dy : dx) > 0 ? 1 : -1;
    // After each step err is back in 0..major - 1, and m moves by at most one. For (4,2), err
    // starts at 2 and m runs 0, 1, 1, 2, 2, ending on b.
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
inline bool NeedsTip(Point a, Point b, Point c) {
    const int ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    // Uses the same >= as Segment, so a 45 degree piece counts as horizontal in both. If the two
    // differed, joints between column runs and row runs could miss their tip.
    if ((std::abs(ux) >= std::abs(uy)) != (std::abs(vx) >= std::abs(vy))) return true;
    // The products are taken in long long, as squared coordinate differences can exceed int. From
    // (10,0) into (10,4), 10000 is not below 9396, so no tip; into (10,5), 10000 is below 10125
    // and a tip is drawn. A repeated point gives dot 0 and so gets one too.
    const long long dot = static_cast<long long>(ux) * vx + static_cast<long long>(uy) * vy;
    const long long uu = static_cast<long long>(ux) * ux + static_cast<long long>(uy) * uy;
    const long long vv = static_cast<long long>(vx) * vx + static_cast<long long>(vy) * vy;
    // cos(turn) below 0.9 (a turn of about 25 degrees or more)
    return dot <= 0 || static_cast<double>(dot) * dot < 0.81 * static_cast<double>(uu) * vv;
}

}  // namespace

// An image that cannot be drawn on gives a target without bits set here, which RasterStrokePieces
// checks for. QImage::bits() detaches shared data, so strokes do not show up in other copies of
// the image.
RasterTarget RasterTarget::Of(QImage& image) {
    RasterTarget t;
    if (!CanRasterStrokes(image)) return t;
    t.bits = reinterpret_cast<QRgb*>(image.bits());
    t.stride = image.bytesPerLine() / 4;
    t.area = image.rect();
    return t;
}

// Box of the points, grown by the pen and then shifted. The margin of width + 1 exceeds half the
// longest run: width 5 at 45 degrees reaches 3 pixels and the margin is 6. A stroke without a
// point array counts as two points, obtained through Points().
QRect StrokeShape::Reach() const {
    const Point* pts = Points();
    const std::size_t n = points != nullptr ? count : 2;
    if (n == 0) return QRect();
    int x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (std::size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
    }
    const int reach = std::max(1, width) + 1;
    return QRect(QPoint(x0 - reach, y0 - reach), QPoint(x1 + reach, y1 + reach))
        .translated(shift.x, shift.y);
}

// These formats hold a pixel in 32 bits with the top byte for alpha or filler, which the writers'
// QRgb access and opaque pen rely on.
bool CanRasterStrokes(const QImage& image) {
    const auto f = image.format();
    return !image.isNull() && (f == QImage::Format_ARGB32_Premultiplied ||
                               f == QImage::Format_RGB32 || f == QImage::Format_ARGB32);
}

void RasterStroke(const RasterTarget& target, const StrokeShape& stroke) {
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    // Also keeps n - 1 from wrapping when there are no points.
    if (n >= 2) RasterStrokePieces(target, stroke, 0, n - 1);
}

namespace {

// Draws pieces begin to end - 1 of a stroke with n points; begin < end <= n - 1 must hold. With
// test false the caller vouches that all these pieces lie within the area and marked cells, and
// they go to the unchecked writer. A stroke may be drawn in several ranges, because joints look at
// the point before begin.
template <bool kCells>
void DrawPieces(const RasterTarget& target, const StrokeShape& stroke, std::size_t begin,
                std::size_t end, std::size_t n, const QRect& area, bool test) {
    const int width = std::max(1, stroke.width);
    RasterTarget inside = target;
    inside.area = area;
    SpanWriter<kCells> out(inside, stroke.rgb, stroke.mask);
    const Point* src = stroke.Points();
    const Point d = stroke.shift;
    auto at = [&](std::size_t i) { return Point{src[i].x + d.x, src[i].y + d.y}; };
    // The same margin as in Reach and FillGroupBoxes; a smaller one here could send a piece that
    // sticks out to the unchecked writer.
    const int r = width + 1;
    const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    // How much of the target a piece may write: nothing, part or all.
    auto cover = [&](Point a, Point b) {
        const int x0 = std::min(a.x, b.x) - r, x1 = std::max(a.x, b.x) + r;
        const int y0 = std::min(a.y, b.y) - r, y1 = std::max(a.y, b.y) + r;
        if (x1 < left || x0 > right || y1 < top || y0 > bottom) return CellMask::Cover::kNone;
        // Marked cells can extend past the area, so their kAll does not settle it: the area test
        // below must hold as well.
        if constexpr (kCells) {
            const CellMask::Cover c = target.cells->CoverOf(QRect(QPoint(x0, y0), QPoint(x1, y1)));
            if (c != CellMask::Cover::kAll) return c;
        }
        return x0 >= left && x1 <= right && y0 >= top && y1 <= bottom ? CellMask::Cover::kAll
                                                                      : CellMask::Cover::kPart;
    };
    // Pieces overlap at the joints; both operations give the same pixel when
    // applied twice, so nothing needs to be masked out.
    const Disc local = width > kTabledWidths ? Disc(width) : Disc();
    const Disc& disc = width > kTabledWidths ? local : TabledDisc(width);
    // A piece within the area (and marked cells alone) needs no look at
    // them per pixel.
    InsideWriter lean(inside, stroke.rgb, stroke.mask);

    // Piece i runs from point i to point i + 1, with the tip at point i
    // where it is needed; the last point's tip ends the stroke.
    Point prev = at(begin > 0 ? begin - 1 : 0), a = at(begin), b = at(begin + 1);
    for (std::size_t i = begin; i < end; ++i) {
        // Runs before the skip below; otherwise a, b and prev would fall behind i after a skipped
        // piece.
        if (i > begin) prev = a, a = b, b = at(i + 1);
        const CellMask::Cover c = test ? cover(a, b) : CellMask::Cover::kAll;
        if (c == CellMask::Cover::kNone) continue;
        const bool needsTip = width > 1 && (i == 0 || NeedsTip(prev, a, b));
        if (c == CellMask::Cover::kAll) {
            // The comparison is with the whole stroke, not with end: for three points only piece 1
            // draws its final pixel, even when the pieces come in separate ranges.
            Segment(lean, a, b, width, i + 2 == n);
            if (needsTip) Tip(lean, disc, a);
        } else {
            Segment(out, a, b, width, i + 2 == n);
            if (needsTip) Tip(out, disc, a);
        }
    }
    // Goes through the clipping writer, since the last piece may have been skipped or only partly
    // covered.
    if (width > 1 && end == n - 1) Tip(out, disc, b);
}

}  // namespace

void RasterStrokePieces(const RasterTarget& target, const StrokeShape& stroke, std::size_t begin,
                        std::size_t end) {
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    // For n == 0 the subtraction wraps, but the n < 2 test on the next line returns before end is
    // used.
    end = std::min(end, n - 1);
    if (n < 2 || begin >= end || target.bits == nullptr) return;
    const QRect& area = target.area;
    if (area.isEmpty()) return;
    // A reach already stored in the stroke saves a walk over its points; a null one is worked out
    // here. A stored reach has to include pen margin and shift, as it alone can reject the stroke
    // or turn off the tests per piece.
    const QRect reach = stroke.reach.isNull() ? stroke.Reach() : stroke.reach;
    if (reach.right() < area.left() || reach.left() > area.right() || reach.bottom() < area.top() ||
        reach.top() > area.bottom())
        return;
    // Pieces are tested only when the stroke does not lie wholly inside.
    if (target.cells != nullptr)
        DrawPieces<true>(target, stroke, begin, end, n, area, true);
    else
        DrawPieces<false>(target, stroke, begin, end, n, area, !area.contains(reach));
}

// Pieces divided by the group size, rounded up: with groups of 8, 18 points make 17 pieces and 3
// groups.
std::size_t GroupCount(const StrokeShape& stroke) {
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    return n < 2 ? 0 : (n - 1 + kPieceGroup - 1) / kPieceGroup;
}

// Writes GroupCount boxes, so the caller's array must have that many. Pen margin and shift are
// included, which makes the boxes stale once points, width or shift change.
void FillGroupBoxes(const StrokeShape& stroke, QRect* boxes) {
    const Point* pts = stroke.Points();
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    const int r = std::max(1, stroke.width) + 1;
    for (std::size_t p = 0; p + 1 < n; p += kPieceGroup) {
        int x0 = pts[p].x, x1 = x0, y0 = pts[p].y, y1 = y0;
        // Runs up to and including p + kPieceGroup, because a group's last piece ends on the first
        // point of the next group.
        for (std::size_t q = p + 1; q <= std::min(p + kPieceGroup, n - 1); ++q) {
            x0 = std::min(x0, pts[q].x), x1 = std::max(x1, pts[q].x);
            y0 = std::min(y0, pts[q].y), y1 = std::max(y1, pts[q].y);
        }
        *boxes++ = QRect(QPoint(x0 - r, y0 - r), QPoint(x1 + r, y1 + r))
                       .translated(stroke.shift.x, stroke.shift.y);
    }
}

std::vector<QRect> GroupBoxes(const StrokeShape& stroke) {
    std::vector<QRect> boxes(GroupCount(stroke));
    FillGroupBoxes(stroke, boxes.data());
    return boxes;
}

// The boxes must come from this same stroke, in group order. Drawing follows the covers: none,
// all, all, part skips group 0, draws groups 1 and 2 in one call without tests, and group 3 with
// tests for its pieces.
void RasterStrokeGroups(const RasterTarget& target, const StrokeShape& stroke, const QRect* boxes) {
    const QRect& area = target.area;
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    auto cover = [&](const QRect& b) {
        if (b.right() < area.left() || b.left() > area.right() || b.bottom() < area.top() ||
            b.top() > area.bottom())
            return CellMask::Cover::kNone;
        if (target.cells == nullptr)
            return area.contains(b) ? CellMask::Cover::kAll : CellMask::Cover::kPart;
        const CellMask::Cover c = target.cells->CoverOf(b);
        // Wholly marked but partly outside the area still needs clipping, so it counts as part.
        return c == CellMask::Cover::kAll && !area.contains(b) ? CellMask::Cover::kPart : c;
    };
    const std::size_t groups = GroupCount(stroke);
    for (std::size_t g = 0; g < groups; ++g) {
        const CellMask::Cover c = cover(boxes[g]);
        if (c == CellMask::Cover::kNone) continue;
        // Neighbours of the same cover are drawn in one go; a group wholly
        // within the target needs no look at its pieces or pixels.
        std::size_t last = g;
        while (last + 1 < groups && cover(boxes[last + 1]) == c) ++last;
        const std::size_t begin = g * kPieceGroup, end = std::min((last + 1) * kPieceGroup, n - 1);
        if (c == CellMask::Cover::kAll)
            DrawPieces<false>(target, stroke, begin, end, n, area, false);
        else if (target.cells != nullptr)
            DrawPieces<true>(target, stroke, begin, end, n, area, true);
        else
            DrawPieces<false>(target, stroke, begin, end, n, area, true);
        // Resumes after the run just drawn, once the loop adds one.
        g = last;
    }
}

// Writes a stroke front to back: see FrontToBack.
class FrontWriter {
  public:
    FrontWriter(FrontToBack& f, QRgb rgb, bool mask)
        : f_(f),
          bits_(reinterpret_cast<QRgb*>(f.image_.bits())),
          stride_(f.image_.bytesPerLine() / 4),
          pen_(0xFF000000u | (rgb & 0xFFFFFFu)),
          mask_(mask) {}

    // Clips to bounds_ first, since the arrays that Write indexes cover only those pixels, and
    // passes on marked cells alone, the only pixels the open counters include.
    void Row(int y, int x0, int x1) {
        const QRect& b = f_.bounds_;
        if (y < b.top() || y > b.bottom()) return;
        x0 = std::max(x0, b.left()), x1 = std::min(x1, b.right());
        const std::uint8_t* marks = f_.cells_.RowOfPixelRow(y);
        for (int x = x0; x <= x1; ++x)
            if (marks[x >> CellMask::kShift] != 0) Write(x, y);
    }
    void Column(int x, int y0, int y1) {
        const QRect& b = f_.bounds_;
        if (x < b.left() || x > b.right()) return;
        y0 = std::max(y0, b.top()), y1 = std::min(y1, b.bottom());
        for (int y = y0; y <= y1; ++y)
            if (f_.cells_.HasPixel(x, y)) Write(x, y);
    }

  private:
    // Strokes arrive front first, so an opaque pen settles a pixel and later writes to it are
    // ignored. A mask pen does not settle it: its colour gathers in and_ and is applied to
    // whatever comes behind. A mask 0xFFFF0000 in front of an opaque 0xFFFFFF00 leaves 0xFFFF0000.
    void Write(int x, int y) {
        const QRect& b = f_.bounds_;
        const auto i = static_cast<std::size_t>(y - b.top()) * static_cast<std::size_t>(b.width()) +
                       static_cast<std::size_t>(x - b.left());
        if (f_.done_[i] != 0) return;
        if (mask_) {
            f_.and_[i] &= pen_;
            return;
        }
        bits_[static_cast<std::ptrdiff_t>(y) * stride_ + x] = pen_ & f_.and_[i];
        f_.done_[i] = 1;
        // Both grids and the total drop together, once per pixel thanks to done_. If one lagged
        // behind, the open tests would look at finished areas or skip unfinished ones.
        --f_.openInCell_[static_cast<std::size_t>(((y >> FrontToBack::kOpenShift) - f_.cellTop_) *
                                                      f_.cellCols_ +
                                                  ((x >> FrontToBack::kOpenShift) - f_.cellLeft_))];
        --f_.openInBlock_[static_cast<std::size_t>(((y >> CellMask::kShift) - f_.blockTop_) *
                                                       f_.blockCols_ +
                                                   ((x >> CellMask::kShift) - f_.blockLeft_))];
        --f_.open_;
    }

    FrontToBack& f_;
    QRgb* bits_;
    std::ptrdiff_t stride_;
    QRgb pen_;
    bool mask_;
};

FrontToBack::FrontToBack(QImage& image, const CellMask& cells)
    : image_(image), cells_(cells), bounds_(cells.Bounds() & image.rect()) {
    // With empty bounds no box can overlap them, so Stroke draws nothing, and Finish returns at
    // once.
    if (bounds_.isEmpty() || !CanRasterStrokes(image)) {
        bounds_ = QRect();
        return;
    }
    const auto pixels = static_cast<std::size_t>(bounds_.width()) * bounds_.height();
    done_.assign(pixels, 0);
    and_.assign(pixels, 0xFFFFFFFFu);
    // The grid is aligned to the image, not to the bounds, so edges are shifted before
    // subtracting. With 8 pixel cells, bounds 5..20 touch cells 0, 1 and 2: three columns, though
    // only 16 pixels wide.
    cellLeft_ = bounds_.left() >> kOpenShift;
    cellTop_ = bounds_.top() >> kOpenShift;
    cellCols_ = (bounds_.right() >> kOpenShift) - cellLeft_ + 1;
    cellRows_ = (bounds_.bottom() >> kOpenShift) - cellTop_ + 1;
    openInCell_.assign(static_cast<std::size_t>(cellCols_) * cellRows_, 0);
    blockLeft_ = bounds_.left() >> CellMask::kShift;
    blockTop_ = bounds_.top() >> CellMask::kShift;
    blockCols_ = (bounds_.right() >> CellMask::kShift) - blockLeft_ + 1;
    const int blockRows = (bounds_.bottom() >> CellMask::kShift) - blockTop_ + 1;
    openInBlock_.assign(static_cast<std::size_t>(blockCols_) * blockRows, 0);
    // Every pixel of a marked cell within the bounds is open at first.
    for (int y = bounds_.top(); y <= bounds_.bottom(); ++y) {
        const std::uint8_t* marks = cells.RowOfPixelRow(y);
        // Moved back by cellLeft_ so that the loop can index by x >> kOpenShift directly; blocks
        // is offset likewise.
        int* counts = openInCell_.data() +
                      static_cast<std::ptrdiff_t>((y >> kOpenShift) - cellTop_) * cellCols_ -
                      cellLeft_;
        int* blocks =
            openInBlock_.data() +
            static_cast<std::ptrdiff_t>((y >> CellMask::kShift) - blockTop_) * blockCols_ -
            blockLeft_;
        for (int x = bounds_.left(); x <= bounds_.right(); ++x)
            if (marks[x >> CellMask::kShift] != 0)
                ++counts[x >> kOpenShift], ++blocks[x >> CellMask::kShift], ++open_;
    }
}

namespace {

// The part of a box within the bounds, or false when none (these tests run
// for every piece of every stroke, where the library's call costs much).
[[gnu::always_inline]] inline bool Within(const QRect& box, const QRect& bounds, int* l, int* t,
                                          int* r, int* b) {
    *l = std::max(box.left(), bounds.left()), *r = std::min(box.right(), bounds.right());
    *t = std::max(box.top(), bounds.top()), *b = std::min(box.bottom(), bounds.bottom());
    // False when the two do not overlap; the four values are then no valid range and must not be
    // used.
    return *l <= *r && *t <= *b;
}

}  // namespace

// True if a block touched by the box still has an open pixel, even one outside the box. It
// therefore may let needless work through but does not reject a box with open pixels. Unmarked
// cells count as zero, so boxes over them alone are rejected.
[[gnu::always_inline]] inline bool FrontToBack::OpenInBlocks(const QRect& box) const {
    int left, top, right, bottom;
    if (!Within(box, bounds_, &left, &top, &right, &bottom)) return false;
    const int c0 = (left >> CellMask::kShift) - blockLeft_;
    const int c1 = (right >> CellMask::kShift) - blockLeft_;
    for (int r = (top >> CellMask::kShift) - blockTop_;
         r <= (bottom >> CellMask::kShift) - blockTop_; ++r)
        for (int c = c0; c <= c1; ++c)
            if (openInBlock_[static_cast<std::size_t>(r * blockCols_ + c)] > 0) return true;
    return false;
}

// The same test on the kOpenShift grid, used for single pieces after their group has passed the
// block test.
[[gnu::always_inline]] inline bool FrontToBack::OpenIn(const QRect& box) const {
    int left, top, right, bottom;
    if (!Within(box, bounds_, &left, &top, &right, &bottom)) return false;
    const int c0 = (left >> kOpenShift) - cellLeft_;
    const int c1 = (right >> kOpenShift) - cellLeft_;
    for (int r = (top >> kOpenShift) - cellTop_; r <= (bottom >> kOpenShift) - cellTop_; ++r)
        for (int c = c0; c <= c1; ++c)
            if (openInCell_[static_cast<std::size_t>(r * cellCols_ + c)] > 0) return true;
    return false;
}

// Strokes must be passed from the topmost down, with boxes filled for this same stroke. The tests
// narrow from the whole stroke to groups to pieces; skipping is possible because writes to settled
// or unmarked pixels change nothing.
void FrontToBack::Stroke(const StrokeShape& stroke, const QRect* boxes) {
    const std::size_t n = stroke.points != nullptr ? stroke.count : 2;
    if (n < 2 || open_ == 0) return;
    const QRect reach = stroke.reach.isNull() ? stroke.Reach() : stroke.reach;
    if (!OpenInBlocks(reach)) return;
    const int width = std::max(1, stroke.width);
    FrontWriter out(*this, stroke.rgb, stroke.mask);
    const Point* src = stroke.Points();
    const Point d = stroke.shift;
    auto at = [&](std::size_t i) { return Point{src[i].x + d.x, src[i].y + d.y}; };
    const int r = width + 1;
    const Disc local = width > kTabledWidths ? Disc(width) : Disc();
    const Disc& disc = width > kTabledWidths ? local : TabledDisc(width);
    const std::size_t groups = GroupCount(stroke);
    for (std::size_t g = 0; g < groups; ++g) {
        if (!OpenInBlocks(boxes[g])) continue;
        const std::size_t begin = g * kPieceGroup, end = std::min(begin + kPieceGroup, n - 1);
        Point prev = at(begin > 0 ? begin - 1 : 0), a = at(begin), b = at(begin + 1);
        for (std::size_t i = begin; i < end; ++i) {
            if (i > begin) prev = a, a = b, b = at(i + 1);
            const QRect piece(QPoint(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r),
                              QPoint(std::max(a.x, b.x) + r, std::max(a.y, b.y) + r));
            // Comes after the points have moved on, so the next piece still sees the right
            // neighbours.
            if (!OpenIn(piece)) continue;
            Segment(out, a, b, width, i + 2 == n);
            if (width > 1 && (i == 0 || NeedsTip(prev, a, b))) Tip(out, disc, a);
        }
        // Drawn even if the last piece was skipped; Write drops the pixels that are already
        // settled.
        if (width > 1 && end == n - 1) Tip(out, disc, b);
    }
}

// Applies mask colours that found no opaque stroke behind them to the pixels the image already
// had. It has to follow the last Stroke, as a stroke further back could still settle those pixels.
void FrontToBack::Finish() {
    if (open_ == 0 || bounds_.isEmpty()) return;
    auto* bits = reinterpret_cast<QRgb*>(image_.bits());
    const std::ptrdiff_t stride = image_.bytesPerLine() / 4;
    for (int y = bounds_.top(); y <= bounds_.bottom(); ++y) {
        const std::uint8_t* marks = cells_.RowOfPixelRow(y);
        const auto row =
            static_cast<std::size_t>(y - bounds_.top()) * static_cast<std::size_t>(bounds_.width());
        for (int x = bounds_.left(); x <= bounds_.right(); ++x) {
            const std::size_t i = row + static_cast<std::size_t>(x - bounds_.left());
            // All ones means that no mask colour has changed the entry, so the AND would have no
            // effect.
            if (marks[x >> CellMask::kShift] == 0 || done_[i] != 0 || and_[i] == 0xFFFFFFFFu)
                continue;
            bits[y * stride + x] &= and_[i];
        }
    }
}

void RasterPolyline(QImage& image, const Point* pts, std::size_t n, int width, QRgb rgb, bool mask,
                    const QRect* clip) {
    RasterTarget target = RasterTarget::Of(image);
    // Intersecting means a clip can only narrow the area, even when it extends past the image.
    if (clip != nullptr) target.area &= *clip;
    StrokeShape stroke;
    stroke.points = pts;
    stroke.count = n;
    stroke.width = width;
    stroke.rgb = rgb;
    stroke.mask = mask;
    RasterStroke(target, stroke);
}

}  // namespace crest::ink
