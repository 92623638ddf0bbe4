// Repainting freehand strokes into a full-HD board picture, and saving and
// reading a drawing of many strokes.

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>

#include "drawing/board/draw_doc.h"
#include "drawing/board/line_ex.h"
#include "platform/gfx/canvas.h"

namespace {

using crest::ink::CDrawDoc;
using crest::ink::CLineEx;
using crest::ink::Point;

// Strokes like a pen's samples: steps of 2 to 6 pixels whose heading drifts
// by up to 25 degrees a sample, so each stroke curls across the board.
void AddStrokes(CDrawDoc& doc, int strokes, int points) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> startX(0, 1919), startY(0, 1079), turn(-0.44, 0.44),
        heading(0, 6.2832), length(2, 6);
    for (int s = 0; s < strokes; ++s) {
        std::vector<Point> pts;
        pts.reserve(points);
        double x = startX(rng), y = startY(rng), h = heading(rng);
        for (int i = 0; i < points; ++i) {
            h += turn(rng);
            const double l = length(rng);
            x = std::clamp(x + l * std::cos(h), 0.0, 1919.0);
            y = std::clamp(y + l * std::sin(h), 0.0, 1079.0);
            pts.push_back({static_cast<int>(x), static_cast<int>(y)});
        }
        auto stroke = std::make_unique<CLineEx>(pts, nullptr);
        stroke->m_nWidth = 3;
        stroke->m_crColor = 0x0000FF;
        doc.m_entities.AddEntity(std::move(stroke));
    }
}

// One paint pass: the background, then every entity oldest first.
void BM_RepaintStrokes(benchmark::State& state) {
    CDrawDoc doc;
    AddStrokes(doc, static_cast<int>(state.range(0)), 200);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    crest::gfx::Canvas dc(&frame);
    const auto& nodes = doc.m_entities.Nodes();
    for (auto _ : state) {
        frame.fill(Qt::white);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->Draw(nullptr, &dc, crest::ink::dmRefresh);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RepaintStrokes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveDrawing(benchmark::State& state) {
    CDrawDoc doc;
    AddStrokes(doc, static_cast<int>(state.range(0)), 200);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> out = doc.Save();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadDrawing(benchmark::State& state) {
    CDrawDoc doc;
    AddStrokes(doc, static_cast<int>(state.range(0)), 200);
    const std::vector<std::uint8_t> bytes = doc.Save();
    for (auto _ : state) {
        CDrawDoc back;
        if (!back.Load(bytes.data(), bytes.size())) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back.m_entities.GetCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
