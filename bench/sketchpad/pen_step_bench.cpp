// The sketchpad at 1920x1080: one pen move (DrawStep of a short segment and
// its present on the canvas window) beside a bare QPainter line of the same
// segment into an image of the same size; and a repaint of 1,000 stored
// strokes of 200 points beside QPainter drawing the same polylines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <random>

#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "quillpad/sketch_canvas.h"
#include "quillpad/windows/normal_paint_wnd.h"

namespace {

using quillpad::Argb;
using quillpad::DrawRequest;
using quillpad::SketchCanvas;
using quillpad::StrokeRecord;

constexpr int kW = 1920, kH = 1080;
constexpr Argb kRed = quillpad::MakeArgb(255, 242, 24, 24);

QApplication& App() {
    static int argc = 1;
    static char name[] = "pen_step_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        crest::win::SetScreenSize({kW, kH});
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The pen's path: short steps across the screen, as a hand moves it.
QPoint PathPoint(int i) {
    const int x = 100 + (i * 4) % (kW - 200);
    const int y = 200 + ((i * 4) / (kW - 200) * 37) % (kH - 400);
    return QPoint(x, y);
}

void BM_PenStepAndPresent(benchmark::State& state) {
    App();
    SketchCanvas canvas({kW, kH});
    crest::ui::Owned<quillpad::NormalPaintWnd> window(canvas);
    window.CreateOver(0);
    window.Render();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        const QPoint a = PathPoint(i), b = PathPoint(i + 1);
        canvas.DrawStep(
            {kRed, 5, quillpad::kToolPen, quillpad::kShapeLine, a.x(), a.y(), b.x(), b.y()});
        window.Present();
        ++i;
    }
}
BENCHMARK(BM_PenStepAndPresent);

void BM_PenStepOnly(benchmark::State& state) {
    SketchCanvas canvas({kW, kH});
    int i = 0;
    for (auto _ : state) {
        const QPoint a = PathPoint(i), b = PathPoint(i + 1);
        canvas.DrawStep(
            {kRed, 5, quillpad::kToolPen, quillpad::kShapeLine, a.x(), a.y(), b.x(), b.y()});
        benchmark::DoNotOptimize(canvas.TakeDamage());
        ++i;
    }
}
BENCHMARK(BM_PenStepOnly);

QPen RoundPen() {
    QPen pen(QColor(242, 24, 24), 5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void BM_QPainterLine(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    int i = 0;
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(RoundPen());
        p.drawLine(PathPoint(i), PathPoint(i + 1));
        ++i;
    }
}
BENCHMARK(BM_QPainterLine);

// 1,000 strokes of 200 points each: random walks of short steps.
const std::vector<StrokeRecord>& Strokes() {
    static const std::vector<StrokeRecord> strokes = [] {
        std::mt19937 rng(20240611);
        std::uniform_int_distribution<int> startX(50, kW - 50), startY(50, kH - 50), step(-5, 5);
        std::vector<StrokeRecord> out;
        for (int s = 0; s < 1000; ++s) {
            StrokeRecord r{kRed, 5, 0, 0, 0, 0, quillpad::kShapeLine, {}};
            QPoint p(startX(rng), startY(rng));
            for (int k = 0; k < 200; ++k) {
                p += QPoint(step(rng), step(rng));
                p.setX(std::clamp(p.x(), 0, kW - 1));
                p.setY(std::clamp(p.y(), 0, kH - 1));
                r.points.push_back(p);
            }
            out.push_back(std::move(r));
        }
        return out;
    }();
    return strokes;
}

// A repaint that cannot start from the kept picture of older strokes (the
// oldest stroke changed): every stroke is painted again.
void BM_RedrawStrokesCold(benchmark::State& state) {
    SketchCanvas canvas({kW, kH});
    std::vector<StrokeRecord> list = Strokes();
    for (auto _ : state) {
        list.front().width = list.front().width == 5 ? 6 : 5;
        canvas.RedrawStrokes(list);
    }
}
BENCHMARK(BM_RedrawStrokesCold)->Unit(benchmark::kMillisecond);

// Undo and redo of the newest stroke, turn about: the repaints they make.
void BM_RedrawStrokesUndoRedo(benchmark::State& state) {
    SketchCanvas canvas({kW, kH});
    const std::vector<StrokeRecord>& all = Strokes();
    const std::vector<StrokeRecord> undone(all.begin(), all.end() - 1);
    canvas.RedrawStrokes(all);
    bool undo = true;
    for (auto _ : state) {
        canvas.RedrawStrokes(undo ? undone : all);  // a copy, as undo hands it
        undo = !undo;
    }
}
BENCHMARK(BM_RedrawStrokesUndoRedo)->Unit(benchmark::kMillisecond);

void BM_RedrawStrokesUndoRedoAndPresent(benchmark::State& state) {
    App();
    SketchCanvas canvas({kW, kH});
    crest::ui::Owned<quillpad::NormalPaintWnd> window(canvas);
    window.CreateOver(0);
    const std::vector<StrokeRecord>& all = Strokes();
    const std::vector<StrokeRecord> undone(all.begin(), all.end() - 1);
    canvas.RedrawStrokes(all);
    bool undo = true;
    for (auto _ : state) {
        canvas.RedrawStrokes(undo ? undone : all);
        window.Present();
        undo = !undo;
    }
}
BENCHMARK(BM_RedrawStrokesUndoRedoAndPresent)->Unit(benchmark::kMillisecond);

// One step of a rectangle drag over the 1,000 stored strokes.
void BM_RectangleStep(benchmark::State& state) {
    SketchCanvas canvas({kW, kH});
    canvas.SetStrokes(Strokes());
    // The press: the first step paints every stroke and keeps the older ones.
    canvas.DrawStep({kRed, 5, quillpad::kToolPen, quillpad::kShapeRectangle, 300, 300, 301, 301});
    int i = 0;
    for (auto _ : state) {
        canvas.DrawStep({kRed, 5, quillpad::kToolPen, quillpad::kShapeRectangle, 300, 300,
                         400 + i % 200, 380 + i % 100});
        ++i;
    }
}
BENCHMARK(BM_RectangleStep)->Unit(benchmark::kMillisecond);

void BM_QPainterPolylines(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    const auto& strokes = Strokes();
    for (auto _ : state) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(RoundPen());
        for (const StrokeRecord& r : strokes)
            p.drawPolyline(r.points.data(), static_cast<int>(r.points.size()));
    }
}
BENCHMARK(BM_QPainterPolylines)->Unit(benchmark::kMillisecond);

}  // namespace
