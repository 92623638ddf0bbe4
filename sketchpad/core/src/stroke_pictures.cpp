/*
 * Moves a kept picture from one list of strokes to another with as little painting as it can. Show
 * counts the strokes both lists begin with. If the new list only adds to the old, the additions
 * are painted on top; otherwise the area of the differing strokes is reset from a checkpoint, or
 * cleared, and the strokes above that checkpoint are painted again inside it. The new chain and
 * areas are then stored, and a checkpoint may be taken from the finished picture.
 */
#include "quillpad/stroke_pictures.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "quillpad/stroke_paint.h"

namespace quillpad {
namespace {

// Above this many changed strokes the area to repaint is their bounds.
constexpr std::size_t kSeparateAreas = 32;

// Shapes and dots have few points or none, yet cost something to paint, so each stroke counts for
// at least 20. At that rate 2000 dots reach the 40,000 of kCheckpointWork.
std::size_t WorkOf(const StrokeRecord& r) { return std::max<std::size_t>(r.points.size(), 20); }

// Both pictures must have the same size and 4 bytes a pixel: the area is cut to the target only,
// and the offsets serve for both.
void CopyRect(const QImage& from, QImage& to, const QRect& area) {
    const QRect r = area & to.rect();
    if (r.isEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    from.constScanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, bytes);
}

// Zero bytes are transparent pixels in this format. An area off the picture leaves no rows to
// clear.
void ClearRect(QImage& to, const QRect& area) {
    const QRect r = area & to.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(to.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, 0,
                    static_cast<std::size_t>(r.width()) * 4);
}

}  // namespace

StrokePictures::StrokePictures(QSize size)
    : picture_(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied) {
    picture_.fill(Qt::transparent);
}

std::vector<std::size_t> StrokePictures::CheckpointCounts() const {
    std::vector<std::size_t> counts;
    for (const Checkpoint& c : checkpoints_) counts.push_back(c.count);
    return counts;
}

// Searches from the back, where the highest counts are. The pointer leads into checkpoints_ and
// holds only until one is inserted or erased.
const StrokePictures::Checkpoint* StrokePictures::Below(const std::vector<std::uint64_t>& chain,
                                                        std::size_t limit) const {
    for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend(); ++it)
        if (it->count <= limit && it->count <= chain.size() &&
            (it->count == 0 || chain[it->count - 1] == it->chain))
            return &*it;
    return nullptr;
}

QRegion StrokePictures::Show(const std::vector<StrokeRecord>& list,
                             const std::vector<std::uint64_t>& chain,
                             const std::vector<QRect>& areas) {
    const std::size_t n = list.size(), held = chain_.size();
    // The strokes both lists begin with.
    std::size_t same = std::min(n, held);
    while (same > 0 && chain_[same - 1] != chain[same - 1]) --same;
    // Both lists are the same, so the picture stands and nothing changed.
    if (same == n && same == held) return QRegion();

    QRegion changed;
    // The old list is the start of the new one, so its pixels are right already and painting on
    // top gives the same result as painting everything.
    if (same == held) {
        // Only new strokes on top: painted over the picture.
        QPainter p(&picture_);
        for (std::size_t i = held; i < n; ++i) {
            PaintRecord(p, list[i]);
            changed += areas[i];
        }
    } else {
        // Where the strokes that differ can reach: the old ones and the new.
        QRegion area;
        QRect bounds;
        // Undoing the last of 5 strokes gives held 5, n 4 and same 4, so 1 stroke differs;
        // replacing it by another gives 2.
        const std::size_t differing = (held - same) + (n - same);
        auto add = [&](const QRect& r) {
            if (differing <= kSeparateAreas)
                area += r;
            else
                bounds |= r;
        };
        // The old areas matter as much as the new: they are where removed strokes must vanish.
        for (std::size_t i = same; i < held; ++i) add(areas_[i]);
        for (std::size_t i = same; i < n; ++i) add(areas[i]);
        if (differing > kSeparateAreas) area = QRegion(bounds);
        area &= picture_.rect();
        // From the newest checkpoint below the first stroke that differs.
        const Checkpoint* from = Below(chain, same);
        const std::size_t first = from != nullptr ? from->count : 0;
        const QRect box = area.boundingRect();
        // At half the picture or more, all of it is repainted without a clip. On a 100 by 100
        // picture a box of 80 by 70 counts double as 11,200, above 10,000, so it is whole. The
        // wide type keeps the products from overflowing.
        const bool whole = 2 * static_cast<qint64>(box.width()) * box.height() >=
                           static_cast<qint64>(picture_.width()) * picture_.height();
        if (whole) area = QRegion(picture_.rect());
        for (const QRect& r : area) {
            if (from != nullptr)
                CopyRect(from->picture, picture_, r);
            else
                ClearRect(picture_, r);
        }
        QPainter p(&picture_);
        // Starts at the checkpoint, not at the first difference, because the reset took away the
        // shared strokes in between as well.
        for (std::size_t i = first; i < n; ++i) {
            if (whole) {
                PaintRecord(p, list[i]);
                continue;
            }
            if (!areas[i].intersects(box) || !area.intersects(areas[i])) continue;
            // The clip is needed for the result too: outside the area the stroke is still in the
            // picture, and painting a translucent one twice would darken it.
            PaintRecord(p, list[i], &area);
        }
        changed = area;
    }
    // Must come before MaybeTakeCheckpoint, which reads chain_ and the finished picture as one
    // state.
    chain_.assign(chain.begin(), chain.end());
    areas_.assign(areas.begin(), areas.end());
    MaybeTakeCheckpoint(list);
    return changed;
}

void StrokePictures::MaybeTakeCheckpoint(const std::vector<StrokeRecord>& list) {
    const std::size_t n = chain_.size();
    if (n == 0) return;
    const Checkpoint* below = Below(chain_, n);
    const std::size_t from = below != nullptr ? below->count : 0;
    if (from == n) return;
    std::size_t work = 0;
    // Counting stops once the limit is reached, so a long list is not walked to its end.
    for (std::size_t i = from; i < n && work < kCheckpointWork; ++i) work += WorkOf(list[i]);
    if (work < kCheckpointWork) return;
    // In count order, the new one among those the list shares.
    auto at = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                           [&](const Checkpoint& c) { return c.count > n; });
    // copy() makes the checkpoint's own pixels, apart from the picture that later strokes paint
    // on. The counts stay in ascending order, as the search in Below and the gaps further down
    // expect.
    checkpoints_.insert(at, Checkpoint{n, chain_[n - 1], picture_.copy()});
    if (checkpoints_.size() <= kMaxCheckpoints) return;
    // Too many: one the list no longer begins with goes first; else the
    // one whose loss leaves the smallest gap (never the newest), so the
    // older ones thin out as the list grows.
    auto holds = [&](const Checkpoint& c) {
        return c.count <= n && (c.count == 0 || chain_[c.count - 1] == c.chain);
    };
    // The checkpoint just taken matches chain_, so it is never the stale one.
    auto stale = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                              [&](const Checkpoint& c) { return !holds(c); });
    if (stale != checkpoints_.end()) {
        checkpoints_.erase(stale);
        return;
    }
    // The gap is the distance between a checkpoint's neighbours, with 0 below the first. For
    // counts 4, 6, 8, 10 and 12 the gaps are 6, 4, 4 and 4; the first smallest wins, so 6 is
    // dropped.
    std::size_t drop = 0, best = SIZE_MAX;
    for (std::size_t i = 0; i + 1 < checkpoints_.size(); ++i) {
        const std::size_t lower = i > 0 ? checkpoints_[i - 1].count : 0;
        const std::size_t gap = checkpoints_[i + 1].count - lower;
        if (gap < best) best = gap, drop = i;
    }
    checkpoints_.erase(checkpoints_.begin() + static_cast<std::ptrdiff_t>(drop));
}

}  // namespace quillpad
