// Pen-to-pixel latency on the drawing board window at full HD over 10,000
// strokes of 200 points: from a move reaching the board (a Qt event, or a
// mouse message posted to its handle) to the segment's pixels in the
// window's picture, beside a full repaint of the board per move (the
// reference); and from the release to the finished stroke shown.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <vector>

#include "board_bench_setup.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/window/paint_dlg.h"
#include "platform/proc/folders.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "sample_strokes.h"

namespace {

using namespace crest::ink;
using Clock = std::chrono::steady_clock;

constexpr int kMovesPerStroke = 100;

const std::string& DataFolder() {
    static const std::string folder =
        bench::BackgroundFolder([](int, int) { return qRgb(240, 240, 230); });
    return folder;
}

// One board window with the strokes, the pen chosen; the window's own
// repaints are held back so only the board's work is timed.
crest::ui::Owned<PaintDlg>& Board() {
    bench::App();
    static auto* dlg = [] {
        auto* d = new crest::ui::Owned<PaintDlg>(
            std::nullopt, BoardFolders{DataFolder(), crest::proc::ProgramFolder()});
        d->Create(0, kBoardWindowClass, PaintDlg::Spec(0).options);
        bench::AddStrokes(d->Board().Drawing(), 10000, 200, &d->Board());
        d->Board().m_nTool = 0;
        d->Board().Invalidate(nullptr, true);
        d->Board().OnPaint();
        d->Widget()->setUpdatesEnabled(false);
        return d;
    }();
    return *dlg;
}

void SendQt(PaintDlg& dlg, QEvent::Type type, QPoint pt) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pt), QPointF(pt), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.Widget(), &e);
}

void Post(PaintDlg& dlg, crest::win::MessageId id, QPoint pt, crest::win::Wparam keys) {
    crest::win::PostMessage(dlg.GetHWND(), id, keys, crest::win::PointLparam(pt.x(), pt.y()));
}

struct Samples {
    std::vector<double> ms;
    void Report(benchmark::State& state) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

// A stroke across the middle of the board, one move at a time.
QPoint StrokePoint(int stroke, int i) {
    return QPoint(200 + (stroke * 37) % 1400 + i * 4, 300 + (stroke * 53) % 500 + (i % 20) * 3);
}

// Puts the board back as it was: the stroke just drawn taken away.
void TakeBack(PaintBoard& board) {
    board.Drawing().RemoveHead();
    board.Invalidate(nullptr, true);
    board.OnPaint();
}

enum class Path { kQtEvent, kPosted, kFullRepaint, kComposed };

void Moves(benchmark::State& state, Path path) {
    PaintDlg& dlg = Board();
    PaintBoard& board = dlg.Board();
    Samples samples;
    int stroke = 0;
    for (auto _ : state) {
        SendQt(dlg, QEvent::MouseButtonPress, StrokePoint(stroke, 0));
        double total = 0;
        for (int i = 1; i <= kMovesPerStroke; ++i) {
            const QPoint pt = StrokePoint(stroke, i);
            const auto t0 = Clock::now();
            if (path == Path::kPosted) {
                Post(dlg, crest::win::kWmMouseMove, pt, crest::win::kMkLButton);
                QCoreApplication::processEvents();
            } else {
                SendQt(dlg, QEvent::MouseMove, pt);
                if (path == Path::kFullRepaint) {
                    board.RefreshWhiteBoard();
                    board.OnPaint();
                }
                // On through the layer: the segment's area composed and keyed.
                if (path == Path::kComposed) benchmark::DoNotOptimize(dlg.Render().constBits());
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            samples.ms.push_back(ms);
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        SendQt(dlg, QEvent::MouseButtonRelease, StrokePoint(stroke, kMovesPerStroke));
        board.OnPaint();
        TakeBack(board);
        ++stroke;
    }
    samples.Report(state);
}

void BM_PenMoveQtEvent(benchmark::State& state) { Moves(state, Path::kQtEvent); }
void BM_PenMovePostedMessage(benchmark::State& state) { Moves(state, Path::kPosted); }
void BM_PenMoveWithFullRepaint(benchmark::State& state) { Moves(state, Path::kFullRepaint); }
void BM_PenMoveToComposedWindow(benchmark::State& state) { Moves(state, Path::kComposed); }
BENCHMARK(BM_PenMoveQtEvent)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PenMovePostedMessage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PenMoveToComposedWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PenMoveWithFullRepaint)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// From the release to the finished stroke in the window's picture.
void BM_ReleaseToFinishedStroke(benchmark::State& state) {
    PaintDlg& dlg = Board();
    PaintBoard& board = dlg.Board();
    Samples samples;
    int stroke = 0;
    for (auto _ : state) {
        SendQt(dlg, QEvent::MouseButtonPress, StrokePoint(stroke, 0));
        for (int i = 1; i <= kMovesPerStroke; ++i)
            SendQt(dlg, QEvent::MouseMove, StrokePoint(stroke, i));
        const auto t0 = Clock::now();
        SendQt(dlg, QEvent::MouseButtonRelease, StrokePoint(stroke, kMovesPerStroke));
        board.OnPaint();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        samples.ms.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        TakeBack(board);
        ++stroke;
    }
    samples.Report(state);
}
BENCHMARK(BM_ReleaseToFinishedStroke)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
