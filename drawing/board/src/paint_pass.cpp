#include "paint_pass.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "drawing/board/cell_mask.h"
#include "drawing/board/entity.h"
#include "drawing/board/entity_modes.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line_ex.h"
#include "platform/gfx/canvas.h"
#include "stroke_shape.h"

namespace crest::ink {
namespace {

// Below this many points a run of strokes is drawn on the calling thread.
constexpr std::size_t kParallelPoints = 50'000;
// Rows a band takes; a band of a full-HD picture stays in a core's cache.
constexpr int kBandRows = 64;
constexpr unsigned kMaxWorkers = 8;

unsigned Workers() {
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, kMaxWorkers);
}

// Hands out [begin, end) in steps of `step` to the workers, each taking the
// next step as it finishes one: job(from, to).
template <class F>
void ShareOut(int begin, int end, int step, unsigned workers, const F& job) {
    std::atomic<int> next{begin};
    auto work = [&] {
        for (;;) {
            const int from = next.fetch_add(step);
            if (from >= end) return;
            job(from, std::min(end, from + step));
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers - 1);
    for (unsigned i = 1; i < workers; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

// Pieces of a stroke are looked at in groups this long: a band skips a
// group whose rows miss it without walking its points.
constexpr std::size_t kGroup = 16;

// The rows each group of each stroke's pieces can write, strokes in turn.
struct GroupRows {
    std::vector<std::size_t> first;  // per stroke, its first group's index
    std::vector<std::pair<int, int>> rows;
};

GroupRows RowsOfGroups(const std::vector<StrokeShape>& run, unsigned workers) {
    GroupRows g;
    g.first.resize(run.size() + 1);
    for (std::size_t i = 0; i < run.size(); ++i) {
        const std::size_t pieces = run[i].points != nullptr ? run[i].count - 1 : 1;
        g.first[i + 1] = g.first[i] + (pieces + kGroup - 1) / kGroup;
    }
    g.rows.resize(g.first.back());
    ShareOut(0, static_cast<int>(run.size()), 256, workers, [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const StrokeShape& s = run[static_cast<std::size_t>(i)];
            const Point* pts = s.Points();
            const std::size_t n = s.points != nullptr ? s.count : 2;
            const int r = std::max(1, s.width) + 1;
            std::size_t group = g.first[static_cast<std::size_t>(i)];
            for (std::size_t p = 0; p + 1 < n; p += kGroup, ++group) {
                int lo = pts[p].y, hi = lo;
                for (std::size_t q = p + 1; q <= std::min(p + kGroup, n - 1); ++q)
                    lo = std::min(lo, pts[q].y), hi = std::max(hi, pts[q].y);
                g.rows[group] = {lo + s.dy - r, hi + s.dy + r};
            }
        }
    });
    return g;
}

void PaintStrokes(const RasterTarget& target, const std::vector<StrokeShape>& run,
                  std::size_t points) {
    const QRect& area = target.area;
    const unsigned workers = Workers();
    if (points < kParallelPoints || workers < 2 || area.height() < 2 * kBandRows) {
        for (const StrokeShape& s : run) RasterStroke(target, s);
        return;
    }
    const GroupRows groups = RowsOfGroups(run, workers);
    ShareOut(area.top(), area.bottom() + 1, kBandRows, workers, [&](int top, int bottom) {
        RasterTarget band = target;
        band.area = area & QRect(area.left(), top, area.width(), bottom - top);
        for (std::size_t i = 0; i < run.size(); ++i) {
            const StrokeShape& s = run[i];
            if (s.reach.bottom() < top || s.reach.top() >= bottom) continue;
            // The groups that reach the band, neighbours drawn in one go.
            const std::size_t g0 = groups.first[i], g1 = groups.first[i + 1];
            for (std::size_t g = g0; g < g1; ++g) {
                if (groups.rows[g].second < top || groups.rows[g].first >= bottom) continue;
                std::size_t last = g;
                while (last + 1 < g1 && groups.rows[last + 1].second >= top &&
                       groups.rows[last + 1].first < bottom)
                    ++last;
                RasterStrokePieces(band, s, (g - g0) * kGroup, (last + 1 - g0) * kGroup);
                g = last;
            }
        }
    });
}

// A freehand stroke's box follows its points after a refresh's steps, so
// its reach is the box widened, without a walk over the points.
QRect ReachAfterRefresh(const CEntity& e, const StrokeShape& s) {
    const auto* stroke = dynamic_cast<const CLineEx*>(&e);
    if (stroke == nullptr) return s.Reach();
    const int r = std::max(1, s.width) + 1;
    return QRect(QPoint(stroke->m_pt1.x - r, stroke->m_pt1.y + s.dy - r),
                 QPoint(stroke->m_pt2.x + r, stroke->m_pt2.y + s.dy + r));
}

}  // namespace

void RunPaintPass(QImage& image, const std::vector<PassEntity>& entities, IDrawBoard* board,
                  const CellMask* cells) {
    if (image.isNull()) return;
    const bool raster = CanRasterStrokes(image);
    RasterTarget target = raster ? RasterTarget::Of(image) : RasterTarget{};
    target.cells = cells;
    if (cells != nullptr) target.area &= cells->Bounds();
    gfx::Canvas dc(&image);
    std::vector<StrokeShape> run;
    std::size_t runPoints = 0;
    auto flush = [&] {
        if (run.empty()) return;
        PaintStrokes(target, run, runPoints);
        run.clear();
        runPoints = 0;
    };
    for (const PassEntity& p : entities) {
        CEntity* e = p.entity;
        if (e == nullptr) continue;
        StrokeShape shape;
        if (raster && StrokeShapeOf(*e, board, &shape)) {
            // The refresh's steps of the model now; the stroke's pixels with its run.
            if (dynamic_cast<CLineEx*>(e) != nullptr) CLineEx::TraceDraw(dmRefresh);
            RunRefresh(*e, board, nullptr);
            if (StrokeShapeOf(*e, board, &shape)) {
                shape.reach = ReachAfterRefresh(*e, shape);
                runPoints += shape.points != nullptr ? shape.count : 2;
                run.push_back(shape);
            } else {
                flush();
                PaintEntity(*e, dc, board);
            }
            continue;
        }
        flush();
        if (cells != nullptr) dc.SetClip(p.area & cells->Bounds());
        e->Draw(board, &dc, dmRefresh);
        dc.ClearClip();
    }
    flush();
}

}  // namespace crest::ink
