// The canvas's kept pictures: on a drawing crowded enough for checkpoints,
// every undo, redo, new stroke, clear, shape step and repaint of another
// list leaves the surface a fresh repaint of the same list leaves.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "quillpad/sketch_canvas.h"

namespace quillpad {
namespace {

// RandomStroke picks its starting points from 0 to 299 and 0 to 199, so a change of size must be
// made there too.
constexpr QSize kSize(300, 200);

// A new canvas has no pictures kept from earlier edits, so its result depends on the list alone
// and serves as the reference.
QImage Fresh(const std::vector<StrokeRecord>& list) {
    SketchCanvas c(kSize);
    c.RedrawStrokes(list);
    return c.Surface().Image();
}

// Pen, highlighter and eraser lines, and shapes, all over the surface.
StrokeInput RandomStroke(std::mt19937& rng) {
    std::uniform_int_distribution<int> x(0, 299), y(0, 199), step(-7, 7), kind(0, 9), width(1, 9);
    StrokeInput in;
    const int k = kind(rng);
    // Kinds 0 to 5 are opaque pens, for example kind 5 with (200, 50, 30); 6 to 9 are blue at
    // alpha 100, where 8 erases and 9 is a shape. Translucent ink makes a stroke that was skipped
    // or drawn twice show in the pixels.
    in.colour = k < 6 ? MakeArgb(255, 40 * k, 200 - 30 * k, 30) : MakeArgb(100, 0, 0, 255);
    in.width = width(rng);
    in.toolMode = k == 8 ? kToolEraser : kToolPen;
    in.shape = k == 9 ? (rng() % 2 ? kShapeRectangle : kShapeEllipse) : kShapeLine;
    QPoint p(x(rng), y(rng));
    in.x1 = p.x(), in.y1 = p.y();
    if (in.shape == kShapeLine) {
        // One to 90 points, so a line of a single point occurs as well. The walk is not clamped
        // and may leave the surface.
        const int points = 1 + static_cast<int>(rng() % 90);
        for (int i = 0; i < points; ++i) {
            in.points.push_back(p);
            p += QPoint(step(rng), step(rng));
        }
    }
    // A shape adds no points, so p is still its start and its box is 20 by 15.
    in.x2 = p.x() + 20, in.y2 = p.y() + 15;
    return in;
}

TEST(StrokePicturesTest, EveryEditOfACrowdedDrawingLeavesAFreshRepaint) {
    // The fixed seed repeats the same drawing on each run, so a failing step can be reproduced.
    std::mt19937 rng(8);
    SketchCanvas canvas(kSize);
    std::vector<StrokeRecord> redo;
    auto store = [&](int n) {
        for (int i = 0; i < n; ++i) canvas.AddStroke(RandomStroke(rng));
    };
    auto undo = [&] {
        StrokeRecord r;
        // An empty canvas gives no stroke, so nothing is added to the redo list then.
        if (canvas.PopStroke(&r)) redo.push_back(std::move(r));
        canvas.Repaint();
    };
    // A failed ASSERT leaves only this lambda, so the later steps still run.
    auto check = [&](const std::string& step) {
        ASSERT_EQ(canvas.Surface().Image(), Fresh(canvas.Strokes())) << step;
    };
    store(1000);
    canvas.Repaint();
    check("stored and repainted");
    // Without checkpoints the steps below would not exercise the kept pictures at all.
    ASSERT_FALSE(canvas.CheckpointCounts().empty());

    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    // The steps share one canvas and build on each other, so their order matters. The 41 undos
    // fill the redo list and 11 redos take from it, so back() always finds a stroke.
    const std::vector<Step> steps = {
        {"one undo", undo},
        {"forty undos in a row, checked every fifth",
         [&] {
             for (int i = 1; i <= 40; ++i) {
                 undo();
                 if (i % 5 == 0) check("undo " + std::to_string(i));
             }
         }},
        {"redone",
         [&] {
             canvas.PushStroke(redo.back());
             redo.pop_back();
             canvas.Repaint();
         }},
        {"new strokes after the undos",
         [&] {
             store(30);
             canvas.Repaint();
         }},
        {"the undone ones redone on top of them",
         [&] {
             for (int i = 0; i < 10; ++i) {
                 canvas.PushStroke(redo.back());
                 redo.pop_back();
             }
             canvas.Repaint();
         }},
        {"undone deep, past the checkpoints",
         [&] {
             // The count is 1000 - 41 + 1 + 30 + 10 = 1000 by now, so 300 strokes remain.
             for (int i = 0; i < 700; ++i) {
                 StrokeRecord r;
                 canvas.PopStroke(&r);
             }
             canvas.Repaint();
         }},
        {"loose ink, then a rectangle step",
         [&] {
             // These two steps draw without storing a stroke. The reference never gets them, so
             // the rectangle step must have wiped them from the surface.
             canvas.DrawStep({MakeArgb(255, 0, 0, 0), 5, kToolPen, kShapeLine, 10, 10, 290, 190});
             canvas.DrawTouchStep(MakeArgb(255, 9, 9, 9), 4, {{5, 5}, {6, 6}, {100, 60}});
             canvas.DrawStep(
                 {MakeArgb(255, 0, 0, 0), 3, kToolPen, kShapeRectangle, 40, 40, 90, 80});
             // What the surface shows: the stored strokes and the outline.
             SketchCanvas reference(kSize);
             reference.SetStrokes(canvas.Strokes());
             reference.DrawStep(
                 {MakeArgb(255, 0, 0, 0), 3, kToolPen, kShapeRectangle, 40, 40, 90, 80});
             ASSERT_EQ(canvas.Surface().Image(), reference.Surface().Image());
             canvas.Repaint();
         }},
        {"another list, its oldest stroke changed",
         [&] {
             std::vector<StrokeRecord> other = canvas.Strokes();
             // The length stays the same and only the first stroke differs, so a picture kept from
             // the old list would show the wrong colour.
             other.front().colour = MakeArgb(255, 1, 2, 3);
             canvas.RedrawStrokes(other);
             ASSERT_EQ(canvas.Surface().Image(), Fresh(other));
             // RedrawStrokes does not replace the stored list, so this returns the surface to the
             // canvas's own strokes.
             canvas.Repaint();
         }},
        {"cleared",
         [&] {
             canvas.ClearStrokes();
             canvas.Repaint();
         }},
        {"stored again after the clear",
         [&] {
             store(50);
             canvas.Repaint();
         }},
    };
    for (const Step& s : steps) {
        s.edit();
        check(s.name);
    }
}

}  // namespace
}  // namespace quillpad
