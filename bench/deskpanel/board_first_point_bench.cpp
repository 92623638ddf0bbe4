// The blackboard's page with the real drawing control holding 10,000
// strokes of 200 points at full HD: from a pen lift to the first point of
// the next stroke in the composed board window (the lift's repaint, the
// press and the first move), and an undo shown; beside the same on an empty
// page (the reference: what a pen on an idle board costs).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <string>

#include "blackboard_setup.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_tools.h"
#include "deskpanel/board/pen_wnd.h"
#include "drawing/board/draw_doc.h"
#include "platform/com/runtime.h"
#include "platform/proc/folders.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "sample_strokes.h"

namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using Clock = std::chrono::steady_clock;
using deskpanel::PenWnd;

constexpr int kStrokes = 10000;
constexpr int kPoints = 200;

using deskpanel::bench::Home;
using deskpanel::bench::Settle;

// A drawing document of the strokes, written once.
const std::string& Drawing() {
    static const std::string path = [] {
        crest::ink::CDrawDoc doc;
        crest::ink::bench::AddStrokes(doc.m_entities, kStrokes, kPoints);
        const std::string p = Home() + "/strokes.crd";
        std::string why;
        if (!doc.SaveFile(p, &why)) std::abort();
        return p;
    }();
    return path;
}

PenWnd& Canvas() { return deskpanel::bench::Blackboard(); }

// The page of `key` selected for the pen: key 2 empty, key 3 with the strokes.
win::Hwnd Page(int key) {
    PenWnd& canvas = Canvas();
    static bool loaded = false;
    canvas.SelectPage(key, deskpanel::kPenModeDraw);
    Settle();
    const win::Hwnd board = deskpanel::Module().CurrentBoardWindow;
    if (key == 3 && !loaded) {
        canvas.Current()->OpenHandwriting(Drawing());
        // A stroke drawn and taken back, so the page shows the drawing
        // whether or not opening it repainted the page.
        win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(5, 5));
        win::PostMessage(board, win::kWmMouseMove, win::kMkLButton, win::PointLparam(9, 9));
        win::PostMessage(board, win::kWmLButtonUp, 0, win::PointLparam(9, 9));
        Settle();
        canvas.Undo();
        Settle();
        loaded = true;
    }
    ui::WindowFromHandle(board)->Render();
    Settle();
    return board;
}

// Pixels of the strokes' red in the composed window.
long RedPixels(win::Hwnd board) {
    const QImage shown = ui::WindowFromHandle(board)->Render();
    long red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) red += (shown.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return red;
}

void Post(win::Hwnd board, win::MessageId id, QPoint pt) {
    win::PostMessage(board, id, id == win::kWmLButtonUp ? 0 : win::kMkLButton,
                     win::PointLparam(pt.x(), pt.y()));
}

QPoint StrokePoint(int stroke, int i) {
    return QPoint(300 + (stroke * 37) % 1200 + i * 5, 300 + (stroke * 53) % 500 + (i % 7) * 3);
}

// A stroke drawn up to its last move, then timed: its lift, the next
// stroke's press and first move, and the composed window showing them.
void FirstPoint(benchmark::State& state, int key) {
    const win::Hwnd board = Page(key);
    PenWnd& canvas = Canvas();
    if (key == 3 && RedPixels(board) < 500'000) state.SkipWithError("the strokes are not shown");
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Post(board, win::kWmLButtonDown, StrokePoint(stroke, 0));
        for (int i = 1; i < 20; ++i) Post(board, win::kWmMouseMove, StrokePoint(stroke, i));
        Settle();
        ui::WindowFromHandle(board)->Render();
        state.ResumeTiming();
        Post(board, win::kWmLButtonUp, StrokePoint(stroke, 20));
        Post(board, win::kWmLButtonDown, StrokePoint(stroke + 1, 0));
        Post(board, win::kWmMouseMove, StrokePoint(stroke + 1, 1));
        Settle();
        benchmark::DoNotOptimize(ui::WindowFromHandle(board)->Render().constBits());
        state.PauseTiming();
        Post(board, win::kWmLButtonUp, StrokePoint(stroke + 1, 1));
        Settle();
        // Back to the strokes it had: both taken back.
        canvas.Undo();
        canvas.Undo();
        Settle();
        ui::WindowFromHandle(board)->Render();
        ++stroke;
        state.ResumeTiming();
    }
}

void BM_FirstPointAfterALiftOn10000Strokes(benchmark::State& state) { FirstPoint(state, 3); }
void BM_FirstPointAfterALiftOnAnEmptyPage(benchmark::State& state) { FirstPoint(state, 2); }
BENCHMARK(BM_FirstPointAfterALiftOn10000Strokes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstPointAfterALiftOnAnEmptyPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// An undo of the newest stroke, shown in the composed window.
void BM_UndoShownOn10000Strokes(benchmark::State& state) {
    const win::Hwnd board = Page(3);
    PenWnd& canvas = Canvas();
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Post(board, win::kWmLButtonDown, StrokePoint(stroke, 0));
        for (int i = 1; i < 20; ++i) Post(board, win::kWmMouseMove, StrokePoint(stroke, i));
        Post(board, win::kWmLButtonUp, StrokePoint(stroke, 20));
        Settle();
        ui::WindowFromHandle(board)->Render();
        state.ResumeTiming();
        canvas.Undo();
        Settle();
        benchmark::DoNotOptimize(ui::WindowFromHandle(board)->Render().constBits());
        ++stroke;
    }
}
BENCHMARK(BM_UndoShownOn10000Strokes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
