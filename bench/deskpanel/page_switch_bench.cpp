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

#include "blackboard_setup.h"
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

using deskpanel::bench::App;
using deskpanel::bench::Settle;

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
        PenWnd* made = &deskpanel::bench::Blackboard();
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
