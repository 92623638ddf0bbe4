// A colour-keyed window of 1920x1080 beside a plain one of the same size:
// repainting a 50x50 control (its picture composed again and shown) and one
// hit test. The full composition of the whole window is the reference: what
// every repaint and hit test cost before the composed picture was kept.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"

namespace {

using crest::ui::Owned;
using crest::ui::SkinnedWindow;

class BenchWnd : public SkinnedWindow {
  public:
    std::string GetWindowClassName() const override { return "BenchWnd"; }
    std::string GetSkinFile() override { return "sample/keyed.xml"; }
};

QApplication& App() {
    static int argc = 1;
    static char name[] = "ui_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// One window of each kind, made once and kept for every benchmark.
SkinnedWindow& Window(bool keyed) {
    App();
    static std::unique_ptr<Owned<BenchWnd>> windows[2];
    auto& w = windows[keyed ? 1 : 0];
    if (!w) {
        w = std::make_unique<Owned<BenchWnd>>();
        crest::ui::WindowOptions options;
        options.rect = {0, 0, 1920, 1080};
        options.visible = true;
        w->Create(0, keyed ? "Keyed" : "Plain", options);
        if (!keyed) w->SetColourKey(std::nullopt);
        w->Render();
        QApplication::processEvents();
    }
    return *w;
}

void Repaint50(benchmark::State& state, bool keyed) {
    SkinnedWindow& w = Window(keyed);
    crest::ui::Control* spot = w.FindControl("spot");  // 50 x 50
    bool red = false;
    for (auto _ : state) {
        spot->SetAttribute("bkcolor", (red = !red) ? "#FFD02020" : "#FF20A040");
        w.Repaint();
    }
}

void HitTest(benchmark::State& state, bool keyed) {
    SkinnedWindow& w = Window(keyed);
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 1920;
        benchmark::DoNotOptimize(w.IsClickThrough(QPoint(x, 100)));
    }
}

void FullComposition(benchmark::State& state) {
    SkinnedWindow& w = Window(true);
    for (auto _ : state) {
        w.Invalidate();
        benchmark::DoNotOptimize(w.Render().constBits());
    }
}

void BM_KeyedRepaint50x50(benchmark::State& s) { Repaint50(s, true); }
void BM_PlainRepaint50x50(benchmark::State& s) { Repaint50(s, false); }
void BM_KeyedHitTest(benchmark::State& s) { HitTest(s, true); }
void BM_PlainHitTest(benchmark::State& s) { HitTest(s, false); }
void BM_KeyedFullComposition(benchmark::State& s) { FullComposition(s); }

BENCHMARK(BM_KeyedRepaint50x50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRepaint50x50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedFullComposition)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {
// The composition alone of the repaint above, without showing it.
void BM_KeyedCompose50x50(benchmark::State& state) {
    SkinnedWindow& w = Window(true);
    crest::ui::Control* spot = w.FindControl("spot");
    bool red = false;
    for (auto _ : state) {
        spot->SetAttribute("bkcolor", (red = !red) ? "#FFD02020" : "#FF20A040");
        benchmark::DoNotOptimize(w.IsClickThrough(QPoint(210, 210)));
    }
}
BENCHMARK(BM_KeyedCompose50x50)->Unit(benchmark::kMicrosecond);
}  // namespace
