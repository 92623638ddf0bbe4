// The drawing board window on a real X server (an Xvfb of the benchmark's
// own) at full HD over 10,000 strokes of 200 points: an undo of the newest
// stroke until the X server has the window's new pixels, beside the same
// undo followed by a full rebuild of the board (the reference: what an undo
// that renders every stroke again costs).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "board_bench_setup.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/window/paint_dlg.h"
#include "harness/x_window.h"
#include "harness/xcb_session.h"
#include "platform/proc/folders.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "sample_strokes.h"

// Xlib after Qt: its macros break Qt's headers.
#include <X11/Xlib.h>

namespace {

using namespace crest::ink;

// The X server with the application on it, and the board window.
struct Scene {
    Scene() {
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);  // the skins
        session = std::make_unique<crest::harness::XcbSession>(
            [] {
                static int argc = 1;
                static char name[] = "board_undo_window_bench";
                static char* argv[] = {name, nullptr};
                new QApplication(argc, argv);
            },
            "1920x1080x24");
    }
    std::unique_ptr<crest::harness::XcbSession> session;
    std::unique_ptr<crest::ui::Owned<PaintDlg>> window;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

crest::harness::XcbSession* Session() { return TheScene().session.get(); }

// Waits until the window has painted what changed (its update comes as an
// event of its own after the change) and the X server has done what the
// program asked of it.
void Shown() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr) XSync(x11->display(), False);
}

const std::string& DataFolder() {
    static const std::string folder =
        bench::BackgroundFolder([](int x, int y) { return qRgb(240, 240 - x % 64, 230 - y % 64); });
    return folder;
}

crest::ui::Owned<PaintDlg>& Window() {
    Scene& scene = TheScene();
    if (!scene.window) {
        scene.window = std::make_unique<crest::ui::Owned<PaintDlg>>(
            std::nullopt, BoardFolders{DataFolder(), crest::proc::ProgramFolder()});
        PaintDlg& d = *scene.window;
        d.Create(0, kBoardWindowClass, PaintDlg::Spec(0).options);
        bench::AddStrokes(d.Board().Drawing(), 10000, 200, &d.Board());
        d.Board().m_nTool = 0;
        // A pen of another colour than the strokes', which cover the board.
        d.Board().m_crPen = crest::gfx::Rgb(0, 0, 255);
        d.Board().Invalidate(nullptr, true);
        Shown();
    }
    return *scene.window;
}

QPoint StrokePoint(int stroke, int i) {
    return QPoint(200 + (stroke * 37) % 1400 + i * 4, 300 + (stroke * 53) % 500 + (i % 20) * 3);
}

// A stroke drawn with the pen through the window's messages.
void DrawStroke(PaintDlg& dlg, int stroke) {
    auto post = [&](crest::win::MessageId id, QPoint pt, crest::win::Wparam keys) {
        crest::win::PostMessage(dlg.GetHWND(), id, keys, crest::win::PointLparam(pt.x(), pt.y()));
    };
    post(crest::win::kWmLButtonDown, StrokePoint(stroke, 0), crest::win::kMkLButton);
    for (int i = 1; i <= 60; ++i)
        post(crest::win::kWmMouseMove, StrokePoint(stroke, i), crest::win::kMkLButton);
    post(crest::win::kWmLButtonUp, StrokePoint(stroke, 60), 0);
    Shown();
}

void Undo(benchmark::State& state, bool rebuild) {
    if (!Session()->ok()) return state.SkipWithError(Session()->error().c_str());
    PaintDlg& dlg = Window();
    PaintBoard& board = dlg.Board();
    const std::size_t strokes = board.Drawing().GetCount();
    // The undo shows on the screen: the window's pixels go back to what they were.
    const auto grab = [&] {
        return crest::harness::CaptureXWindow(Session()->name(), dlg.Widget()->winId(), 1920, 1080)
            .pixels;
    };
    const auto before = grab();
    DrawStroke(dlg, 0);
    const auto drawn = grab();
    board.Undo();
    Shown();
    const auto after = grab();
    if (before.empty() || drawn == before || after != before)
        state.SkipWithError("the undo is not on the screen");
    int stroke = 1;
    for (auto _ : state) {
        state.PauseTiming();
        DrawStroke(dlg, stroke++);
        state.ResumeTiming();
        board.Undo();
        if (rebuild) board.RefreshWhiteBoard();
        Shown();
    }
    if (board.Drawing().GetCount() != strokes) state.SkipWithError("strokes were left behind");
}

void BM_UndoInTheWindow(benchmark::State& state) { Undo(state, false); }
void BM_UndoAndFullRebuildInTheWindow(benchmark::State& state) { Undo(state, true); }
BENCHMARK(BM_UndoInTheWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UndoAndFullRebuildInTheWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// The window and the X server go before the program's own end, while Qt
// still stands.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheScene().window.reset();
    TheScene().session.reset();
    return 0;
}
