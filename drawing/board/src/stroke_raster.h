#pragma once
// Solid wide polylines as a geometric pen draws them (round joins and caps,
// no antialiasing), written straight into a 32-bit image with the copy-pen
// or mask-pen raster operation. A paint pass draws thousands of strokes, and
// this is many times quicker than a general path stroker.
//
// Every pixel a stroke writes takes the same value whichever piece of the
// stroke writes it (the pen, or the pen ANDed once), so a stroke may be
// drawn piece by piece, or only where a clip lets it, and each pixel ends
// as the whole stroke leaves it.

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/board/geometry.h"

namespace crest::ink {

class CellMask;

// Where a stroke may write: the rows of a 32-bit picture, the pixels of
// `area` within it and, with `cells`, only those of its marked cells
// (pieces are tested against the area first, so callers narrow it to the
// cells' bounds).
struct RasterTarget {
    QRgb* bits = nullptr;
    std::ptrdiff_t stride = 0;  // pixels from one row to the next
    QRect area;
    const CellMask* cells = nullptr;

    // The whole of `image` (which must be one the rasteriser writes).
    static RasterTarget Of(QImage& image);
};

// One stroke: its points (or, for a straight line, its two ends), its pen,
// and a shift added to every point (a page view's).
struct StrokeShape {
    const Point* points = nullptr;
    std::size_t count = 0;
    Point ends[2];
    int width = 1;
    QRgb rgb = 0;  // 0xRRGGBB
    bool mask = false;
    Point shift;
    // Reach() when the caller has worked it out already, else null.
    QRect reach;

    const Point* Points() const { return points != nullptr ? points : ends; }
    // The pixels the stroke can write: its points' box widened by how far a
    // piece may write past its path.
    QRect Reach() const;
};

// True when the image is one of the 32-bit formats the rasteriser writes.
bool CanRasterStrokes(const QImage& image);

// Draws the stroke into the target; pieces that cannot reach it are skipped.
void RasterStroke(const RasterTarget& target, const StrokeShape& stroke);
// Draws its pieces [begin, end) only: piece i runs from point i to point
// i + 1 (a stroke of n points has n - 1), with the tips they need; the last
// point's tip comes with the last piece.
void RasterStrokePieces(const RasterTarget& target, const StrokeShape& stroke, std::size_t begin,
                        std::size_t end);

// Pieces are looked at in groups of this many: a group whose box misses
// the target is passed over without walking its points.
inline constexpr std::size_t kPieceGroup = 16;
// The pixels each group of the stroke's pieces can write, in order.
std::vector<QRect> GroupBoxes(const StrokeShape& stroke);
// The same into boxes[0 .. the stroke's group count).
void FillGroupBoxes(const StrokeShape& stroke, QRect* boxes);
std::size_t GroupCount(const StrokeShape& stroke);
// Draws the groups whose boxes (from GroupBoxes) meet the target.
void RasterStrokeGroups(const RasterTarget& target, const StrokeShape& stroke, const QRect* boxes);

// A repaint of marked cells that takes its strokes newest first. A copy pen
// sets a pixel to its colour and a mask pen ANDs it, so a pixel ends as the
// newest copy pen over it leaves it, ANDed with every mask pen above that
// one: each pixel is written once, by the first copy pen that reaches it,
// and a stroke is passed over where every pixel it could reach is set. What
// no stroke sets keeps what lies below, ANDed with the mask pens over it.
class FrontToBack {
  public:
    // Open pixels are counted in squares of 4: a stroke is passed over
    // where the squares it could reach hold none.
    static constexpr int kOpenShift = 2;

    // The pixels of `image` in the marked cells of `cells`.
    FrontToBack(QImage& image, const CellMask& cells);
    // Some pixel is still open to the strokes below.
    bool Open() const { return open_ > 0; }
    // The next stroke down, with its group boxes (GroupBoxes).
    void Stroke(const StrokeShape& stroke, const QRect* boxes);
    // The open pixels take what lies below them in the image, ANDed.
    void Finish();

  private:
    friend class FrontWriter;
    bool OpenIn(const QRect& box) const;
    bool OpenInBlocks(const QRect& box) const;

    QImage& image_;
    const CellMask& cells_;
    QRect bounds_;
    // Per pixel of the bounds: set yet, and the AND of the mask pens above.
    std::vector<std::uint8_t> done_;
    std::vector<QRgb> and_;
    // Per square of the bounds, its open pixels; and all of them.
    int cellLeft_ = 0, cellTop_ = 0, cellCols_ = 0, cellRows_ = 0;
    std::vector<int> openInCell_;
    // The same per cell of the mask, for the tests of whole strokes and groups.
    int blockLeft_ = 0, blockTop_ = 0, blockCols_ = 0;
    std::vector<int> openInBlock_;
    long open_ = 0;
};

// Draws the polyline through pts[0..n) with a pen of `width` pixels in
// `rgb` (0xRRGGBB); with `mask` the pen is ANDed with the pixels. With a
// clip only pixels inside it change.
void RasterPolyline(QImage& image, const Point* pts, std::size_t n, int width, QRgb rgb, bool mask,
                    const QRect* clip = nullptr);

}  // namespace crest::ink
