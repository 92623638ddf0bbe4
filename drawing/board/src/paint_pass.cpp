#include "paint_pass.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "drawing/board/board_canvas.h"
#include "drawing/board/cell_mask.h"
#include "drawing/board/entity.h"
#include "drawing/board/entity_modes.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line_ex.h"
#include "platform/gfx/canvas.h"
#include "stroke_shape.h"

namespace crest::ink {
namespace {

// Below this many points a run of strokes is drawn on the calling thread:
// the threads would cost more than they share on a busy machine.
constexpr std::size_t kParallelPoints = 500'000;
// Rows a band takes; a band of a full-HD picture stays in a core's cache.
constexpr int kBandRows = 64;
// From this many strokes in a row their refresh's steps are shared out too.
constexpr std::size_t kParallelStrokes = 2048;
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

// A stroke of a run, with its group boxes when the caller keeps them.
struct RunStroke {
    StrokeShape shape;
    const std::vector<QRect>* groups = nullptr;
};

void PaintStrokes(const RasterTarget& target, const std::vector<RunStroke>& run,
                  std::size_t points) {
    if (run.empty()) return;
    const QRect& area = target.area;
    const unsigned workers = Workers();
    // A repaint of cells is short: threads would cost more than they share.
    if (target.cells != nullptr || points < kParallelPoints || workers < 2 ||
        area.height() < 2 * kBandRows) {
        for (const RunStroke& s : run) {
            if (s.groups != nullptr)
                RasterStrokeGroups(target, s.shape, s.groups->data());
            else
                RasterStroke(target, s.shape);
        }
        return;
    }
    // The boxes of the strokes whose caller keeps none, made once for every band.
    std::vector<std::size_t> first(run.size() + 1, 0);
    for (std::size_t i = 0; i < run.size(); ++i)
        first[i + 1] = first[i] + (run[i].groups == nullptr ? GroupCount(run[i].shape) : 0);
    std::vector<QRect> made(first.back());
    ShareOut(0, static_cast<int>(run.size()), 256, workers, [&](int from, int to) {
        for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i)
            if (run[i].groups == nullptr) FillGroupBoxes(run[i].shape, made.data() + first[i]);
    });
    ShareOut(area.top(), area.bottom() + 1, kBandRows, workers, [&](int top, int bottom) {
        RasterTarget band = target;
        band.area = area & QRect(area.left(), top, area.width(), bottom - top);
        for (std::size_t i = 0; i < run.size(); ++i) {
            const StrokeShape& s = run[i].shape;
            if (s.reach.bottom() < top || s.reach.top() >= bottom) continue;
            RasterStrokeGroups(band, s,
                               run[i].groups != nullptr ? run[i].groups->data() : &made[first[i]]);
        }
    });
}

// A freehand stroke's box follows its points after a refresh's steps, so
// its reach is the box widened, without a walk over the points.
QRect ReachAfterRefresh(const CEntity& e, const StrokeShape& s) {
    const auto* stroke = dynamic_cast<const CLineEx*>(&e);
    if (stroke == nullptr) return s.Reach();
    const int r = std::max(1, s.width) + 1;
    return QRect(QPoint(stroke->m_pt1.x - r, stroke->m_pt1.y - r),
                 QPoint(stroke->m_pt2.x + r, stroke->m_pt2.y + r))
        .translated(s.shift.x, s.shift.y);
}

// Paints through `paint` onto the image, changing only the marked cells
// when there are cells.
template <class F>
void PaintWithinCells(QImage& image, const CellMask* cells, const F& paint) {
    if (cells == nullptr) {
        gfx::Canvas dc(&image);
        paint(dc);
        return;
    }
    QImage scratch = image.copy();
    gfx::Canvas dc(&scratch);
    paint(dc);
    cells->ForEachRun([&](const QRect& r) { CopyArea(scratch, image, r); });
}

}  // namespace

bool PrepareStroke(CEntity& e, IDrawBoard* board, StrokeShape* shape) {
    RunRefresh(e, board, nullptr);
    if (!StrokeShapeOf(e, board, shape, true)) return false;
    shape->reach = ReachAfterRefresh(e, *shape);
    return true;
}

void SetStrokeReach(const CEntity& e, StrokeShape* shape) {
    shape->reach = ReachAfterRefresh(e, *shape);
}

void RunPaintPass(QImage& image, const std::vector<PassEntity>& entities, IDrawBoard* board,
                  const CellMask* cells) {
    if (image.isNull()) return;
    const bool raster = CanRasterStrokes(image);
    RasterTarget target = raster ? RasterTarget::Of(image) : RasterTarget{};
    target.cells = cells;
    if (cells != nullptr) target.area &= cells->Bounds();
    gfx::Canvas dc(&image);
    // Strokes in a row: their refresh's steps of the model (on several
    // threads when there are many: each touches its own stroke alone), then
    // their pixels as one run.
    std::vector<const PassEntity*> pending;
    std::vector<RunStroke> prepared;
    std::vector<char> drawable;
    auto flush = [&] {
        if (pending.empty()) return;
        prepared.assign(pending.size(), RunStroke{});
        drawable.assign(pending.size(), 0);
        auto prepare = [&](std::size_t i) {
            if (!PrepareStroke(*pending[i]->entity, board, &prepared[i].shape)) return;
            prepared[i].groups = pending[i]->groups;
            drawable[i] = 1;
        };
        const unsigned workers = Workers();
        if (pending.size() >= kParallelStrokes && workers > 1) {
            ShareOut(0, static_cast<int>(pending.size()), 256, workers, [&](int from, int to) {
                for (int i = from; i < to; ++i) prepare(static_cast<std::size_t>(i));
            });
        } else {
            for (std::size_t i = 0; i < pending.size(); ++i) prepare(i);
        }
        std::vector<RunStroke> run;
        std::size_t points = 0;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (drawable[i] != 0) {
                const StrokeShape& shape = prepared[i].shape;
                points += shape.points != nullptr ? shape.count : 2;
                run.push_back(prepared[i]);
                continue;
            }
            // Points too far out for the rasteriser's shift: the painter's own way.
            PaintStrokes(target, run, points);
            run.clear();
            points = 0;
            CEntity& e = *pending[i]->entity;
            PaintWithinCells(image, cells, [&](gfx::Canvas& c) { PaintEntity(e, c, board); });
        }
        PaintStrokes(target, run, points);
        pending.clear();
    };
    for (const PassEntity& p : entities) {
        CEntity* e = p.entity;
        if (e == nullptr) continue;
        if (raster && StrokeKind(*e, board)) {
            if (dynamic_cast<CLineEx*>(e) != nullptr) CLineEx::TraceDraw(dmRefresh);
            pending.push_back(&p);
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
