// The board's page strip at full HD: 20 picture pages of 1920 x 1080 with
// 1,000 strokes of 200 points on them. One wheel line (50 px) a frame
// through the strip, shown by the board's page view (what stays in view is
// copied, what comes in is drawn), against the whole-strip painter building
// its picture of the visible pages at every frame (the reference); a redraw
// of the whole view after a stroke is added; and the wheel line through the
// board window, its bar's scroll message and the layer's composition of the
// colour-keyed window.

#include <benchmark/benchmark.h>

#include <QPainter>
#include <memory>
#include <random>
#include <string>

#include "board_bench_setup.h"
#include "board_host_stand_in.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/window/paint_dlg.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"
#include "sample_strokes.h"

namespace {

using namespace crest::ink;

constexpr int kPages = 20;
constexpr int kStrokes = 1000;
constexpr int kPoints = 200;

const std::string& Folder() {
    static const std::string folder =
        bench::BackgroundFolder([](int, int) { return qRgb(255, 255, 255); });
    return folder;
}

// The picture files, written once.
const std::string& PictureList() {
    static const std::string list = [] {
        std::string l;
        for (int i = 0; i < kPages; ++i) {
            QImage page(1920, 1080, QImage::Format_RGB32);
            QPainter p(&page);
            for (int band = 0; band < 12; ++band)
                p.fillRect(0, band * 90, 1920, 90,
                           QColor::fromHsv((i * 37 + band * 11) % 360, 90, 230));
            p.end();
            const std::string path = Folder() + "/page" + std::to_string(i) + ".png";
            crest::gfx::SaveImageFile(page, path);
            l += (i ? "|" : "") + path;
        }
        return l;
    }();
    return list;
}

// The picture pages and the strokes on them, each within one page.
void Fill(PaintBoard& board) {
    board.OnOpenPictures(&PictureList());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> onPage(0, kPages - 1);
    for (int s = 0; s < kStrokes; ++s) {
        std::vector<Point> pts = bench::SampleStroke(rng, kPoints);
        const int top = board.PageTop(static_cast<std::size_t>(onPage(rng)));
        for (Point& pt : pts) pt.y += top;
        auto stroke = std::make_unique<CLineEx>(std::move(pts), &board);
        stroke->m_nWidth = 3;
        stroke->m_crColor = 0x0000FF;
        board.Drawing().AddEntity(std::move(stroke));
    }
    board.Invalidate(nullptr, true);
    board.OnPaint();
}

// Back to the top at the strip's end.
void Rewind(PaintBoard& board) {
    if (board.m_nScrollY < board.m_nContentHeight - 1080) return;
    board.m_nScrollY = 0;
    board.UpdateScrollBars();
    board.OnPaint();
}

struct Strip {
    Strip() : board(host, BoardFolders{Folder(), crest::proc::ProgramFolder()}) {
        host.client = {1920, 1080};
        host.hasParent = false;
        host.vbar.onScroll = [this](int code, int pos) { board.OnVScroll(code, pos); };
        board.OnInitDialog();
        board.PlaceScrollBars();
        Fill(board);
    }
    // One wheel line down.
    void Line() {
        Rewind(board);
        board.OnMouseWheel(-120, false, false);
    }
    testing::BoardHostStandIn host;
    PaintBoard board;
};

Strip& SharedStrip() {
    bench::App();
    static Strip* s = new Strip;
    return *s;
}

void BM_WheelLineShownByThePageView(benchmark::State& state) {
    Strip& s = SharedStrip();
    for (auto _ : state) {
        s.Line();
        s.board.OnPaint();
        benchmark::DoNotOptimize(s.board.Frame().constBits());
    }
}
BENCHMARK(BM_WheelLineShownByThePageView)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_WheelLineByTheWholeStripPainter(benchmark::State& state) {
    Strip& s = SharedStrip();
    QImage shown(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    crest::gfx::Canvas dc(&shown);
    for (auto _ : state) {
        s.Line();
        s.board.PaintPages(dc, QRect(0, 0, 1920, 1080));
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_WheelLineByTheWholeStripPainter)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PageViewAfterAStrokeIsAdded(benchmark::State& state) {
    Strip& s = SharedStrip();
    std::mt19937 rng(11);
    for (auto _ : state) {
        std::vector<Point> pts = bench::SampleStroke(rng, kPoints);
        for (Point& pt : pts) pt.y += s.board.m_nScrollY;
        s.board.Drawing().AddEntity(std::make_unique<CLineEx>(std::move(pts), &s.board));
        s.board.Invalidate(nullptr, true);
        s.board.OnPaint();
        benchmark::DoNotOptimize(s.board.Frame().constBits());
        state.PauseTiming();
        s.board.Drawing().RemoveHead();
        s.board.Invalidate(nullptr, true);
        s.board.OnPaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageViewAfterAStrokeIsAdded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WheelLineThroughTheWindow(benchmark::State& state) {
    bench::App();
    static auto* dlg = [] {
        auto* d = new crest::ui::Owned<PaintDlg>(
            Rect{0, 0, 1920, 1080}, BoardFolders{Folder(), crest::proc::ProgramFolder()});
        d->Create(0, kBoardWindowClass, PaintDlg::Spec(0).options);
        Fill(d->Board());
        benchmark::DoNotOptimize(d->Render().constBits());
        return d;
    }();
    crest::ui::MouseInput wheel;
    wheel.action = crest::ui::MouseAction::kWheel;
    wheel.pos = QPoint(960, 540);
    wheel.wheelDelta = -120;
    for (auto _ : state) {
        Rewind(dlg->Board());
        dlg->InputMouse(wheel);
        benchmark::DoNotOptimize(dlg->Render().constBits());
    }
}
BENCHMARK(BM_WheelLineThroughTheWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
