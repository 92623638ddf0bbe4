/*
 * Keeps track of which parts of a picture are marked, on a grid of square cells. Mark sets cells
 * and widens the range of marked columns and rows, which the queries use to skip empty parts.
 * Freeze adds a table of sums, so that queries count a block of cells instead of scanning it;
 * Clear and any Mark that touches the picture drop back to scanning until the next Freeze. Answers
 * are as coarse as the cells.
 */
#include "drawing/board/cell_mask.h"

#include <algorithm>

namespace crest::ink {

// Negative sizes become 0. Columns and rows are rounded up so that a partly filled last cell
// exists: with cells of 8, a width of 17 needs 3. Each initializer reads earlier members, so the
// declaration order must keep size_ first and cells_ last.
CellMask::CellMask(QSize picture)
    : size_(picture.expandedTo(QSize(0, 0))),
      cols_((size_.width() + kCell - 1) >> kShift),
      rows_((size_.height() + kCell - 1) >> kShift),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0) {}

void CellMask::Clear() {
    frozen_ = false;
    // Without marks the cells are already 0 and the range is empty, so there is nothing to reset.
    if (marked_ == 0) return;
    std::fill(cells_.begin(), cells_.end(), 0);
    marked_ = 0;
    left_ = top_ = 0;
    right_ = bottom_ = -1;
}

// Marks every cell the clipped rectangle touches, even in part. Returns true only if at least one
// cell was not marked before.
bool CellMask::Mark(const QRect& r) {
    const QRect in = r.normalized() & QRect(QPoint(0, 0), size_);
    if (in.isEmpty()) return false;
    const std::size_t before = marked_;
    frozen_ = false;
    const int c0 = in.left() >> kShift, c1 = in.right() >> kShift;
    const int r0 = in.top() >> kShift, r1 = in.bottom() >> kShift;
    for (int row = r0; row <= r1; ++row) {
        std::uint8_t* cells = cells_.data() + Index(0, row);
        for (int c = c0; c <= c1; ++c) {
            if (cells[c] != 0) continue;
            cells[c] = 1;
            ++marked_;
        }
    }
    // right_ below left_ means an empty range, as Clear leaves it; the first mark must set the
    // range, since widening it would pull in cell 0.
    if (right_ < left_) {
        left_ = c0, top_ = r0, right_ = c1, bottom_ = r1;
    } else {
        left_ = std::min(left_, c0), top_ = std::min(top_, r0);
        right_ = std::max(right_, c1), bottom_ = std::max(bottom_, r1);
    }
    return marked_ != before;
}

QRect CellMask::Bounds() const {
    if (marked_ == 0) return QRect();
    // The last column or row may reach past the picture, so the result is cut to its size.
    return QRect(left_ * kCell, top_ * kCell, (right_ - left_ + 1) * kCell,
                 (bottom_ - top_ + 1) * kCell) &
           QRect(QPoint(0, 0), size_);
}

// Turns pixels into cells, with c1 and r1 one past the end. With cells of 8, pixels 5 to 20 give
// columns 0 to 3, that is 0, 1 and 2. On false the outputs are not set.
bool CellMask::CellRange(const QRect& r, int* c0, int* c1, int* r0, int* r1) const {
    const int x0 = std::max(r.left(), 0), x1 = std::min(r.right(), size_.width() - 1);
    const int y0 = std::max(r.top(), 0), y1 = std::min(r.bottom(), size_.height() - 1);
    if (x0 > x1 || y0 > y1) return false;
    *c0 = x0 >> kShift, *c1 = (x1 >> kShift) + 1;
    *r0 = y0 >> kShift, *r1 = (y1 >> kShift) + 1;
    return true;
}

bool CellMask::Meets(const QRect& r) const {
    if (marked_ == 0) return false;
    int c0, c1, r0, r1;
    if (!CellRange(r, &c0, &c1, &r0, &r1)) return false;
    if (frozen_) return Count(c0, c1, r0, r1) > 0;
    c0 = std::max(c0, left_), c1 = std::min(c1, right_ + 1);
    r0 = std::max(r0, top_), r1 = std::min(r1, bottom_ + 1);
    for (int row = r0; row < r1; ++row) {
        const std::uint8_t* cells = cells_.data() + Index(0, row);
        for (int c = c0; c < c1; ++c)
            if (cells[c] != 0) return true;
    }
    return false;
}

bool CellMask::Covers(const QRect& r) const {
    int c0, c1, r0, r1;
    // Outside the picture there is no cell left to cover, so the answer is true, while CoverOf
    // reports kNone for the same rectangle.
    if (!CellRange(r, &c0, &c1, &r0, &r1)) return true;
    if (frozen_) return Count(c0, c1, r0, r1) == (c1 - c0) * (r1 - r0);
    for (int row = r0; row < r1; ++row) {
        const std::uint8_t* cells = cells_.data() + Index(0, row);
        for (int c = c0; c < c1; ++c)
            if (cells[c] == 0) return false;
    }
    return true;
}

CellMask::Cover CellMask::CoverOf(const QRect& r) const {
    int c0, c1, r0, r1;
    if (marked_ == 0 || !CellRange(r, &c0, &c1, &r0, &r1)) return Cover::kNone;
    if (!frozen_) return !Meets(r) ? Cover::kNone : Covers(r) ? Cover::kAll : Cover::kPart;
    const int n = Count(c0, c1, r0, r1);
    return n == 0 ? Cover::kNone : n == (c1 - c0) * (r1 - r0) ? Cover::kAll : Cover::kPart;
}

void CellMask::Freeze() {
    if (frozen_) return;
    // One extra row and column of zeros spare the loop a special case at the edges. Each entry
    // counts the marked cells above and to the left: the rows 1 0 and 1 1 give the sums 1 1 and 2
    // 3.
    sums_.assign(static_cast<std::size_t>(cols_ + 1) * static_cast<std::size_t>(rows_ + 1), 0);
    const auto stride = static_cast<std::size_t>(cols_ + 1);
    for (int r = 0; r < rows_; ++r) {
        const std::uint8_t* row = cells_.data() + Index(0, r);
        int line = 0;
        for (int c = 0; c < cols_; ++c) {
            line += row[c] != 0 ? 1 : 0;
            sums_[static_cast<std::size_t>(r + 1) * stride + static_cast<std::size_t>(c + 1)] =
                sums_[static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(c + 1)] +
                line;
        }
    }
    frozen_ = true;
}

QRegion CellMask::ToRegion() const {
    // The runs come row by row, left to right, without overlap: the banded
    // order a region is made of, so it takes them as they are.
    std::vector<QRect> runs;
    ForEachRun([&](const QRect& r) { runs.push_back(r); });
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace crest::ink
