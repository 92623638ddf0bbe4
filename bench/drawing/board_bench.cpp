// Repainting freehand strokes into a full-HD board picture, and saving and
// reading a drawing of many strokes.

#include <benchmark/benchmark.h>

#include <QImage>

#include "drawing/board/draw_doc.h"
#include "platform/gfx/canvas.h"
#include "sample_strokes.h"

namespace {

using crest::ink::CDrawDoc;

void AddStrokes(CDrawDoc& doc, int strokes, int points) {
    crest::ink::bench::AddStrokes(doc.m_entities, strokes, points);
}

// One paint pass: the background, then every entity oldest first.
void BM_RepaintStrokes(benchmark::State& state) {
    CDrawDoc doc;
    AddStrokes(doc, static_cast<int>(state.range(0)), 200);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    crest::gfx::Canvas dc(&frame);
    // New entities go in at the head, so the reverse walk below draws the oldest first and later
    // strokes cover earlier ones.
    const auto& nodes = doc.m_entities.Nodes();
    for (auto _ : state) {
        // Part of the timed pass: without it each pass would draw over the strokes of the one
        // before.
        frame.fill(Qt::white);
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->Draw(nullptr, &dc, crest::ink::dmRefresh);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Counts strokes, not passes: 3 passes over 1000 strokes are 3000 items.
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
    // The drawing does not change between saves, so the last size holds for each iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadDrawing(benchmark::State& state) {
    CDrawDoc doc;
    AddStrokes(doc, static_cast<int>(state.range(0)), 200);
    // Saved once before the loop, so only reading is timed.
    const std::vector<std::uint8_t> bytes = doc.Save();
    for (auto _ : state) {
        // A new document for each read, so strokes from an earlier one cannot add up; making and
        // destroying it is part of the measured time.
        CDrawDoc back;
        if (!back.Load(bytes.data(), bytes.size())) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back.m_entities.GetCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
