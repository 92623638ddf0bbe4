// The sketchpad at full HD holding 10,000 stored strokes of 200 points:
// the ninth undo in a row, the first repaint after the strokes were stored
// (a cold one: no repaint came before), and storing one more stroke as a
// pen lift does; beside painting all the strokes once (the reference: what
// a repaint from nothing costs).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <random>

#include "quillpad/sketch_canvas.h"
#include "quillpad/sketch_pad.h"

namespace {

using namespace quillpad;

constexpr int kW = 1920, kH = 1080;
constexpr int kStrokes = 10000;
constexpr Argb kRed = MakeArgb(255, 242, 24, 24);

class NoView : public SketchView {
  public:
    void SetInputPassThrough(bool) override {}
    void CaptureMouse(bool) override {}
    void DismissPopups() override {}
    void CreateEraserCursor() override {}
    void PlaceEraserCursor(QPoint, bool) override {}
    void PresentCanvas() override {}
};

// Strokes as a hand draws them: random walks of short steps.
std::vector<StrokeInput> Inputs() {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> startX(50, kW - 50), startY(50, kH - 50), step(-5, 5);
    std::vector<StrokeInput> out;
    for (int s = 0; s < kStrokes; ++s) {
        StrokeInput in{kRed, 5, 0, 0, 0, 0, kShapeLine, kToolPen, {}};
        QPoint p(startX(rng), startY(rng));
        for (int k = 0; k < 200; ++k) {
            p += QPoint(step(rng), step(rng));
            p.setX(std::clamp(p.x(), 0, kW - 1));
            p.setY(std::clamp(p.y(), 0, kH - 1));
            in.points.push_back(p);
        }
        in.x1 = in.points[198].x(), in.y1 = in.points[198].y();
        in.x2 = in.points.back().x(), in.y2 = in.points.back().y();
        out.push_back(std::move(in));
    }
    return out;
}

const std::vector<StrokeInput>& TheInputs() {
    static const std::vector<StrokeInput> inputs = Inputs();
    return inputs;
}

// A pad whose canvas stored every stroke at its pen lift.
struct Pad {
    Pad() : canvas({kW, kH}), pad(canvas, view) {
        for (const StrokeInput& in : TheInputs()) canvas.AddStroke(in);
    }
    SketchCanvas canvas;
    NoView view;
    SketchPad pad;
};

void BM_NinthUndoInARow(benchmark::State& state) {
    static Pad* p = new Pad;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 8; ++i) p->pad.Recall();
        state.ResumeTiming();
        p->pad.Recall();
        state.PauseTiming();
        for (int i = 0; i < 9; ++i) p->pad.Recover();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NinthUndoInARow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first repaint after storing: an undo, the first thing that repaints.
void BM_ColdRepaint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<Pad>();
        state.ResumeTiming();
        p->pad.Recall();
        state.PauseTiming();
        p.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdRepaint)->Unit(benchmark::kMillisecond)->Iterations(3);

// A pen lift storing the stroke it drew, on 10,000 strokes.
void BM_StoreAStroke(benchmark::State& state) {
    static Pad* p = new Pad;
    const StrokeInput& in = TheInputs()[17];
    for (auto _ : state) {
        p->canvas.AddStroke(in);
        state.PauseTiming();
        p->pad.Recall();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreAStroke)->Unit(benchmark::kMillisecond)->Iterations(50);

// Every stroke painted once by a bare QPainter, as the record rules paint.
void BM_PaintAllOnce(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    QPen pen(QColor(242, 24, 24), 5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    for (auto _ : state) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen);
        for (const StrokeInput& in : TheInputs())
            for (std::size_t i = 1; i < in.points.size(); ++i)
                p.drawLine(in.points[i - 1], in.points[i]);
    }
}
BENCHMARK(BM_PaintAllOnce)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
