// The drawing board's paint at full HD over 10,000 strokes of 200 points: a
// full rebuild of the canvas at every paint (the reference), against the
// cached canvas after adding one stroke, after erasing one, and an expose of
// the whole window; the layer's composition of the colour-keyed window; and
// how often an idle board with the pen chosen repaints.

#include <benchmark/benchmark.h>
#include <QPainter>
#include <memory>
#include <random>

#include "board_bench_setup.h"
#include "board_host_stand_in.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/window/paint_dlg.h"
#include "platform/proc/folders.h"
#include "sample_strokes.h"

namespace {

using namespace crest::ink;

constexpr int kStrokes = 10000;
constexpr int kPoints = 200;

// A window that only counts what the board asks of it.
class CountingHost : public testing::BoardHostStandIn {
  public:
    CountingHost() {
        client = {1920, 1080};
        hasParent = false;
    }
    long paints() const { return paintRequests; }
};

// A data folder with a full-HD background, made once.
const std::string& DataFolder() {
    static const std::string folder =
        bench::BackgroundFolder([](int x, int y) { return qRgb(x % 256, 200, y % 256); });
    return folder;
}

struct Board {
    Board() : board(host, BoardFolders{DataFolder(), crest::proc::ProgramFolder()}) {
        board.OnInitDialog();
        bench::AddStrokes(board.Drawing(), kStrokes, kPoints, &board);
        board.OnPaint();
    }
    CountingHost host;
    PaintBoard board;
};

Board& SharedBoard() {
    static Board* b = new Board;
    return *b;
}

void BM_FullRebuildEveryPaint(benchmark::State& state) {
    PaintBoard& board = SharedBoard().board;
    for (auto _ : state) {
        board.RefreshWhiteBoard();
        board.OnPaint();
        benchmark::DoNotOptimize(board.Frame().constBits());
    }
}
BENCHMARK(BM_FullRebuildEveryPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PaintAfterAddingAStroke(benchmark::State& state) {
    PaintBoard& board = SharedBoard().board;
    std::mt19937 rng(11);
    for (auto _ : state) {
        board.Drawing().AddEntity(bench::SampleEntity(rng, kPoints, &board));
        board.Invalidate(nullptr, true);
        board.OnPaint();
        benchmark::DoNotOptimize(board.Frame().constBits());
        state.PauseTiming();
        board.Drawing().RemoveHead();
        board.Invalidate(nullptr, true);
        board.OnPaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintAfterAddingAStroke)->Unit(benchmark::kMillisecond);

void BM_PaintAfterErasingAStroke(benchmark::State& state) {
    PaintBoard& board = SharedBoard().board;
    CEntityList& drawing = board.Drawing();
    std::mt19937 rng(13);
    std::uniform_int_distribution<std::size_t> pick(1, kStrokes);
    std::size_t painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* stroke = static_cast<CLineEx*>(drawing.At(pick(rng)));
        const Point on = stroke->m_points[kPoints / 2] + Point{5, 5};
        const std::size_t before = drawing.GetCount();
        state.ResumeTiming();
        drawing.EraseAt(on);
        board.OnPaint();
        benchmark::DoNotOptimize(board.Frame().constBits());
        painted += board.Canvas().LastPaintedCount();
        state.PauseTiming();
        // Undo the erase: its second reference leaves the head (a point on
        // no stroke erases nothing, and then nothing leaves).
        if (drawing.GetCount() > before) drawing.RemoveHead()->m_bErased = 0;
        board.Invalidate(nullptr, true);
        board.OnPaint();
        state.ResumeTiming();
    }
    state.counters["strokes_repainted"] =
        benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaintAfterErasingAStroke)->Iterations(200)->Unit(benchmark::kMillisecond);

// The board's side of an expose: nothing changed, the frame drawn whole.
void BM_ExposeWholeWindow(benchmark::State& state) {
    PaintBoard& board = SharedBoard().board;
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        board.OnPaint();
        QPainter p(&target);
        p.drawImage(0, 0, board.Frame());
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ExposeWholeWindow)->Unit(benchmark::kMillisecond);

// The board window with the strokes, its layer composing the colour-keyed picture.
crest::ui::Owned<PaintDlg>& Window() {
    bench::App();
    static auto* dlg = [] {
        auto* d = new crest::ui::Owned<PaintDlg>(
            std::nullopt, BoardFolders{DataFolder(), crest::proc::ProgramFolder()});
        d->Create(0, kBoardWindowClass, PaintDlg::Spec(0).options);
        bench::AddStrokes(d->Board().Drawing(), kStrokes, kPoints, &d->Board());
        d->Board().Invalidate(nullptr, true);
        benchmark::DoNotOptimize(d->Render().constBits());
        return d;
    }();
    return *dlg;
}

// The layer composing the whole keyed window (a full expose).
void BM_LayerComposesTheWholeWindow(benchmark::State& state) {
    PaintDlg& dlg = Window();
    for (auto _ : state) {
        dlg.Invalidate();
        benchmark::DoNotOptimize(dlg.Render().constBits());
    }
}
BENCHMARK(BM_LayerComposesTheWholeWindow)->Unit(benchmark::kMillisecond);

// A stroke added, shown through the layer: the board's update and the
// composition of the area it changed.
void BM_LayerShowsAnAddedStroke(benchmark::State& state) {
    PaintDlg& dlg = Window();
    PaintBoard& board = dlg.Board();
    std::mt19937 rng(17);
    for (auto _ : state) {
        board.Drawing().AddEntity(bench::SampleEntity(rng, kPoints, &board));
        board.Invalidate(nullptr, true);
        benchmark::DoNotOptimize(dlg.Render().constBits());
        state.PauseTiming();
        board.Drawing().RemoveHead();
        board.Invalidate(nullptr, true);
        benchmark::DoNotOptimize(dlg.Render().constBits());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayerShowsAnAddedStroke)->Unit(benchmark::kMillisecond);

// One second of tail ticks (every 15 ms) on a board with the pen chosen.
void BM_IdleBoardWithThePen(benchmark::State& state) {
    CountingHost host;
    PaintBoard board(host, BoardFolders{DataFolder(), crest::proc::ProgramFolder()});
    board.OnInitDialog();
    board.m_nTool = 0;
    long repaints = 0;
    for (auto _ : state) {
        const long before = host.paints();
        for (int tick = 0; tick < 1000 / 15; ++tick) board.OnTimer(kTailTimer);
        repaints += host.paints() - before;
    }
    state.counters["repaints_per_s"] =
        benchmark::Counter(static_cast<double>(repaints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleBoardWithThePen);

}  // namespace
