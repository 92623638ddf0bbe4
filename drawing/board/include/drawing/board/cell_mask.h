#pragma once
// A set of 8 x 8 cells over a picture: the parts of it an update paints
// again. An erase or undo repaints the cells its stroke passed through
// rather than the stroke's whole box, which on a crowded board holds far
// more of the other strokes.

#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

namespace crest::ink {

class CellMask {
  public:
    static constexpr int kShift = 3;
    static constexpr int kCell = 1 << kShift;

    CellMask() = default;
    // No cell marked, over a picture of `picture`.
    explicit CellMask(QSize picture);

    QSize PictureSize() const { return size_; }
    bool IsEmpty() const { return marked_ == 0; }
    void Clear();
    // Every cell that `r` meets (the part of it within the picture); true
    // when one of them was not marked before.
    bool Mark(const QRect& r);
    void MarkAll() { Mark(QRect(QPoint(0, 0), size_)); }
    // The pixels of the marked cells, within the picture.
    QRect Bounds() const;
    // True when a marked cell meets `r`.
    bool Meets(const QRect& r) const;
    // True when every cell `r` meets within the picture is marked.
    bool Covers(const QRect& r) const;
    enum class Cover { kNone, kPart, kAll };
    // Meets and Covers in one: no marked cell, some, or only marked cells.
    Cover CoverOf(const QRect& r) const;
    // Counts the marked cells once, so that Meets and Covers take four
    // look-ups until the next Mark or Clear.
    void Freeze();
    bool HasPixel(int x, int y) const { return cells_[Index(x >> kShift, y >> kShift)] != 0; }
    // The marks of one row of cells (the row holding pixel row y), by column.
    const std::uint8_t* RowOfPixelRow(int y) const {
        return cells_.data() + static_cast<std::ptrdiff_t>(y >> kShift) * cols_;
    }
    // The marked cells as rectangles within the picture, each row's runs
    // of cells joined.
    QRegion ToRegion() const;
    // Calls f(rect) for each run of marked cells in a row, within the picture.
    template <class F>
    void ForEachRun(F&& f) const {
        for (int r = top_; r <= bottom_ && marked_ != 0; ++r) {
            const std::uint8_t* row = cells_.data() + static_cast<std::ptrdiff_t>(r) * cols_;
            for (int c = left_; c <= right_; ++c) {
                if (row[c] == 0) continue;
                int end = c;
                while (end + 1 <= right_ && row[end + 1] != 0) ++end;
                f(QRect(c * kCell, r * kCell, (end - c + 1) * kCell, kCell) &
                  QRect(QPoint(0, 0), size_));
                c = end;
            }
        }
    }

  private:
    std::ptrdiff_t Index(int col, int row) const {
        return static_cast<std::ptrdiff_t>(row) * cols_ + col;
    }
    // The cells `r` meets within the picture, [c0, c1) x [r0, r1); false
    // when it meets none.
    bool CellRange(const QRect& r, int* c0, int* c1, int* r0, int* r1) const;
    // Marked cells in [c0, c1) x [r0, r1) (frozen only).
    int Count(int c0, int c1, int r0, int r1) const {
        const auto at = [&](int c, int row) {
            return sums_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_ + 1) +
                         static_cast<std::size_t>(c)];
        };
        return at(c1, r1) - at(c0, r1) - at(c1, r0) + at(c0, r0);
    }

    QSize size_;
    int cols_ = 0, rows_ = 0;
    std::vector<std::uint8_t> cells_;
    std::size_t marked_ = 0;
    // Per cell corner, the marked cells above and left of it, while frozen.
    std::vector<int> sums_;
    bool frozen_ = false;
    // The marked cells' bounds, in cells (valid while some are marked).
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};

}  // namespace crest::ink
