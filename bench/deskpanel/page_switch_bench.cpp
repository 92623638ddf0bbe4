// The blackboard's page switch on its canvas with the real drawing control:
// ten pages of 1,000 strokes each, one board window a page. A switch selects
// another page (its board shown, the others hidden) and the shown board is
// composed; the reference hides and shows one plain full-screen layered
// window and composes it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_tools.h"
#include "deskpanel/board/pen_wnd.h"
#include "platform/com/runtime.h"
#include "platform/proc/folders.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"

namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using deskpanel::PenWnd;

constexpr int kPages = 10;
constexpr int kStrokes = 1000;
constexpr int kPoints = 12;

QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "page_switch_bench";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void Settle() { ui::testing::ProcessEvents(); }

void DrawStrokes(win::Hwnd board, int page) {
    for (int s = 0; s < kStrokes; ++s) {
        const int x = 40 + (s * 37 + page * 11) % 1800;
        const int y = 40 + (s * 53 + page * 7) % 1000;
        win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(x, y));
        for (int p = 1; p < kPoints; ++p)
            win::PostMessage(board, win::kWmMouseMove, win::kMkLButton,
                             win::PointLparam(x + p * 4, y + (p % 3) * 3));
        win::PostMessage(board, win::kWmLButtonUp, 0, win::PointLparam(x + kPoints * 4, y));
        if (s % 50 == 49) Settle();
    }
    Settle();
}

// The canvas of a blackboard with its ten pages drawn, made once.
PenWnd& Canvas() {
    static PenWnd* canvas = [] {
        App();
        char folder[] = "/tmp/pageswitchXXXXXX";
        const std::string home = mkdtemp(folder) ? folder : "/tmp";
        // Skins and the drawing control from the build's program folder.
        setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        setenv("CRESTHALL_REGISTRY", (home + "/registry.db").c_str(), 1);
        win::SetScreenSize({1920, 1080});
        deskpanel::ResetModuleForTesting();
        crest::com::RegisterServer(crest::proc::ProgramFolder() + "/libinkboard.so");
        ui::CreateSpec spec;
        spec.title = "PenWnd";
        spec.options.rect = {0, 0, 1920, 1080};
        spec.options.visible = true;
        spec.options.layered = true;
        const win::Hwnd hwnd = ui::Open<PenWnd>(spec, "eBoard");
        auto* made = ui::FromHandle<PenWnd>(hwnd);
        if (made == nullptr) std::abort();
        for (int page = 1; page <= kPages; ++page) {
            made->SelectPage(page + 1, deskpanel::kPenModeDraw);
            Settle();
            DrawStrokes(deskpanel::Module().CurrentBoardWindow, page);
        }
        return made;
    }();
    return *canvas;
}

void BM_SwitchPageOfTen(benchmark::State& state) {
    PenWnd& canvas = Canvas();
    int page = 0;
    for (auto _ : state) {
        page = page % kPages + 1;
        canvas.SelectPage(page + 1, deskpanel::kPenModeDraw);
        Settle();
        ui::SkinnedWindow* shown = ui::WindowFromHandle(deskpanel::Module().CurrentBoardWindow);
        benchmark::DoNotOptimize(shown->Render().constBits());
    }
    state.counters["pages"] = static_cast<double>(canvas.PageCount());
}
BENCHMARK(BM_SwitchPageOfTen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A plain full-screen layered window of the same skin as the canvas.
class PlainWindow : public ui::SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "PlainWindow"; }
    std::string GetSkinFile() override { return "pen.xml"; }
    std::string GetSkinFolder() override { return deskpanel::DeskpanelSkinFolder(); }
};

void BM_HideAndShowOnePlainLayeredWindow(benchmark::State& state) {
    Canvas();
    win::SetScreenSize({1920, 1080});
    ui::Owned<PlainWindow> plain;
    ui::WindowOptions o;
    o.rect = {0, 0, 1920, 1080};
    o.visible = true;
    o.layered = true;
    plain.Create(0, "Plain", o);
    Settle();
    for (auto _ : state) {
        plain.ShowWindow(false);
        plain.ShowWindow(true);
        Settle();
        benchmark::DoNotOptimize(plain.Render().constBits());
    }
}
BENCHMARK(BM_HideAndShowOnePlainLayeredWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
