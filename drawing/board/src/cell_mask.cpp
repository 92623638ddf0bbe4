#include "drawing/board/cell_mask.h"

#include <algorithm>

namespace crest::ink {

CellMask::CellMask(QSize picture)
    : size_(picture.expandedTo(QSize(0, 0))),
      cols_((size_.width() + kCell - 1) >> kShift),
      rows_((size_.height() + kCell - 1) >> kShift),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0) {}

void CellMask::Clear() {
    if (marked_ == 0) return;
    std::fill(cells_.begin(), cells_.end(), 0);
    marked_ = 0;
    left_ = top_ = 0;
    right_ = bottom_ = -1;
}

bool CellMask::Mark(const QRect& r) {
    const QRect in = r.normalized() & QRect(QPoint(0, 0), size_);
    if (in.isEmpty()) return false;
    const std::size_t before = marked_;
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
    return QRect(left_ * kCell, top_ * kCell, (right_ - left_ + 1) * kCell,
                 (bottom_ - top_ + 1) * kCell) &
           QRect(QPoint(0, 0), size_);
}

bool CellMask::Meets(const QRect& r) const {
    if (marked_ == 0) return false;
    const QRect in = r.normalized() & Bounds();
    if (in.isEmpty()) return false;
    const int c0 = in.left() >> kShift, c1 = in.right() >> kShift;
    for (int row = in.top() >> kShift; row <= in.bottom() >> kShift; ++row) {
        const std::uint8_t* cells = cells_.data() + Index(0, row);
        for (int c = c0; c <= c1; ++c)
            if (cells[c] != 0) return true;
    }
    return false;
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
