// The canvas model on an image: drawing steps by mode and shape, the rules
// stored strokes repaint by, the ink test and the screenshot file.

#include <gtest/gtest.h>

#include <QPainter>
#include <fstream>
#include <iterator>

#include "harness/temp_dir.h"
#include "platform/gfx/bmp_codec.h"
#include "quillpad/screenshot.h"
#include "quillpad/sketch_canvas.h"

namespace quillpad {
namespace {

constexpr Argb kRed = MakeArgb(255, 242, 24, 24);

// Any alpha above zero counts, so translucent highlighter pixels are ink as well.
bool Inked(const SketchCanvas& c, QPoint p) { return c.Surface().Alpha(p.x(), p.y()) != 0; }

// Ink that is on the surface but in no stored record, as a touch stroke's
// or the background's pixels are.
void DrawLoose(SketchCanvas& c) { c.DrawStep({kRed, 5, kToolPen, kShapeLine, 10, 100, 190, 100}); }

TEST(SketchCanvasTest, DrawStepByModeAndShape) {
    // The step runs on a surface that already holds the loose line from (10, 100) to (190, 100).
    // looseInkStays says whether that line is still there afterwards, which tells a step that only
    // adds pixels from one that first repaints from the stored list.
    struct Case {
        const char* what;
        DrawRequest step;
        std::vector<QPoint> inked, clear;
        bool looseInkStays;
    };
    // The rectangle runs from (80, 60) back to (20, 20), so its corners may come in either order.
    // The ellipse must leave (21, 21) clear, the corner of its box, which a rectangle would ink.
    // The eraser's line ends at x 50 and 150, and its round ends of radius 25 reach 25 and 175: 26
    // and 174 are cleared while 10 and 190 keep their ink.
    const Case cases[] = {
        {"pen line", {kRed, 5, kToolPen, kShapeLine, 10, 20, 90, 20}, {{50, 20}}, {{50, 30}}, true},
        {"pen rectangle: outline only, the surface repainted from the stored list",
         {kRed, 3, kToolPen, kShapeRectangle, 80, 60, 20, 20},
         {{50, 20}, {20, 40}, {80, 40}, {50, 60}},
         {{50, 40}},
         false},
        {"pen ellipse",
         {kRed, 3, kToolPen, kShapeEllipse, 20, 20, 80, 60},
         {{20, 40}, {50, 20}},
         {{50, 40}, {21, 21}},
         false},
        {"a shape of another name draws nothing and clears nothing",
         {kRed, 3, kToolPen, "Circle", 20, 20, 80, 60},
         {},
         {{50, 20}, {20, 40}},
         true},
        {"eraser: a transparent band 50 wide with round ends",
         {kRed, 5, kToolEraser, kShapeLine, 50, 100, 150, 100},
         {{10, 100}, {190, 100}},
         {{50, 100}, {100, 100}, {26, 100}, {174, 100}},
         false},
        {"another tool mode draws nothing",
         {kRed, 5, 3, kShapeLine, 10, 20, 90, 20},
         {},
         {{50, 20}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SketchCanvas canvas({200, 150});
        DrawLoose(canvas);
        canvas.DrawStep(c.step);
        for (QPoint p : c.inked) EXPECT_TRUE(Inked(canvas, p)) << p.x() << "," << p.y();
        for (QPoint p : c.clear) EXPECT_FALSE(Inked(canvas, p)) << p.x() << "," << p.y();
        // The eraser's line ends at (150, 100), so that point is cleared by the eraser itself and
        // says nothing about a repaint.
        if (c.step.toolMode != kToolEraser) {
            EXPECT_EQ(Inked(canvas, {150, 100}), c.looseInkStays);
        }
    }
}

TEST(SketchCanvasTest, StoredStrokesRepaintByTheRecordRules) {
    // The box fields stay 0, so the ink of a line record can come only from its points.
    auto line = [](std::vector<QPoint> points) {
        return StrokeRecord{kRed, 3, 0, 0, 0, 0, kShapeLine, std::move(points)};
    };
    struct Case {
        const char* what;
        StrokeRecord record;
        std::vector<QPoint> inked, clear;
    };
    const Case cases[] = {
        {"three points or more: the segments between them",
         line({{10, 10}, {50, 10}, {50, 50}}),
         {{30, 10}, {50, 30}},
         {{30, 30}}},
        {"two points: a dot at the first, the second not drawn",
         line({{10, 10}, {50, 10}}),
         {{10, 10}},
         {{30, 10}, {50, 10}}},
        {"one point: a dot", line({{10, 10}}), {{10, 10}}, {{20, 10}}},
        {"no points: nothing", line({}), {}, {{0, 0}}},
        {"a rectangle record: the outline of its box",
         {kRed, 3, 20, 20, 60, 60, kShapeRectangle, {}},
         {{40, 20}, {60, 40}},
         {{40, 40}}},
        {"a shape of another name: nothing",
         {kRed, 3, 20, 20, 60, 60, "Circle", {{20, 20}}},
         {},
         {{40, 20}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SketchCanvas canvas({100, 100});
        // The canvas is 100 high, so only the upper edge of the loose line at y 100 falls on it.
        // That is enough to make the count below non-zero if the repaint did not clear the
        // surface.
        DrawLoose(canvas);
        canvas.RedrawStrokes({c.record});
        for (QPoint p : c.inked) EXPECT_TRUE(Inked(canvas, p)) << p.x() << "," << p.y();
        for (QPoint p : c.clear) EXPECT_FALSE(Inked(canvas, p)) << p.x() << "," << p.y();
        // Counts the whole surface, because a record that should draw nothing could still leave
        // ink away from the probe points.
        int inked = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) inked += Inked(canvas, {x, y});
        if (c.inked.empty()) {
            EXPECT_EQ(inked, 0) << "the surface is cleared first";
        }
    }
}

TEST(SketchCanvasTest, RepaintsThatStartFromTheKeptPictureMatchAFreshOne) {
    // Overlapping pen, highlighter and eraser strokes, so order matters.
    std::vector<StrokeRecord> strokes;
    // Every fifth stroke, i = 4, 9, 14 and 19, is an eraser; that test comes first, so i = 9 is an
    // eraser although it also divides by 3. The y step of 7 is less than the pen width of 9, so
    // neighbouring strokes overlap: i = 0 lies at y 20 and i = 1 at y 27. Three points each make
    // the repaint draw segments and not just a dot.
    for (int i = 0; i < 24; ++i) {
        const Argb colour = i % 5 == 4   ? 0
                            : i % 3 == 0 ? MakeArgb(100, 0, 0, 255)
                                         : MakeArgb(255, 40 * (i % 6), 200, 30);
        const int y = 20 + (i * 7) % 60;
        strokes.push_back({colour,
                           colour == 0 ? 50 : 9,
                           0,
                           0,
                           0,
                           0,
                           kShapeLine,
                           {{10 + i * 3, y}, {60, y + 10}, {110 - i * 2, y - 5}}});
    }
    // A new canvas has no earlier repaint to start from, so its picture is the reference for the
    // reused one.
    auto fresh = [](const std::vector<StrokeRecord>& list) {
        SketchCanvas c({120, 100});
        c.RedrawStrokes(list);
        return c.Surface().Image();
    };
    SketchCanvas canvas({120, 100});
    canvas.RedrawStrokes(strokes);
    EXPECT_EQ(canvas.Surface().Image(), fresh(strokes));
    // Undo after undo, past the strokes the kept picture leaves out.
    std::vector<StrokeRecord> list = strokes;
    // Goes from 24 strokes down to 4, one fewer each time, so each list is a prefix of the one
    // before.
    while (list.size() > 4) {
        list.pop_back();
        canvas.RedrawStrokes(list);
        ASSERT_EQ(canvas.Surface().Image(), fresh(list)) << list.size() << " strokes";
    }
    // Redo back up, and a list whose older strokes are not the kept ones.
    canvas.RedrawStrokes(strokes);
    EXPECT_EQ(canvas.Surface().Image(), fresh(strokes));
    std::vector<StrokeRecord> changed = strokes;
    // The list keeps its length and only its second stroke differs, so a repaint that compared
    // lengths alone would show the old colour.
    changed[1].colour = MakeArgb(255, 0, 0, 0);
    canvas.RedrawStrokes(changed);
    EXPECT_EQ(canvas.Surface().Image(), fresh(changed));
    canvas.RedrawStrokes({});
    EXPECT_EQ(canvas.Surface().Image(), fresh({}));
}

TEST(SketchCanvasTest, AddStrokeStoresEraserStrokesAsColourZeroWidthFifty) {
    SketchCanvas canvas({10, 10});
    const std::vector<QPoint> points{{1, 1}, {2, 2}};
    // The colour and width passed in for the eraser, kRed and 7, are replaced by 0 and 50. The
    // record has no tool field: the zero colour is what marks it as an eraser stroke.
    canvas.AddStroke({kRed, 7, 1, 1, 3, 3, kShapeLine, kToolEraser, points});
    canvas.AddStroke({kRed, 7, 1, 2, 3, 4, kShapeRectangle, kToolPen, {}});
    ASSERT_EQ(canvas.Strokes().size(), 2u);
    EXPECT_EQ(canvas.Strokes()[0], (StrokeRecord{0, 50, 1, 1, 3, 3, kShapeLine, points}));
    EXPECT_EQ(canvas.Strokes()[1], (StrokeRecord{kRed, 7, 1, 2, 3, 4, kShapeRectangle, {}}));
    EXPECT_FALSE(Inked(canvas, {1, 1})) << "storing draws nothing";
}

TEST(SketchCanvasTest, EveryPenColourCountsAsInkWithinTwentyFivePixels) {
    // The pen-setting window's colours, and the highlighter.
    const int colours[][3] = {{242, 24, 24},  {255, 213, 0},  {11, 106, 230},  {1, 1, 1},
                              {50, 30, 181},  {50, 110, 217}, {48, 108, 0},    {10, 183, 82},
                              {255, 30, 207}, {78, 161, 183}, {139, 126, 110}, {250, 250, 250}};
    std::vector<Argb> pens;
    for (const auto& c : colours) pens.push_back(MakeArgb(255, c[0], c[1], c[2]));
    pens.push_back(MakeArgb(kHighlighterAlpha, 242, 24, 24));
    for (Argb pen : pens) {
        SCOPED_TRACE(testing::Message() << std::hex << pen);
        SketchCanvas canvas({200, 200});
        // The ink lies at about (100, 100) to (101, 101). The probe at (75, 75) is 25 away on both
        // axes, some 35 in a straight line, so the area searched is a square and not a circle. The
        // probe at x 128 is 27 from the nearest ink and must miss.
        canvas.DrawStep({pen, 1, kToolPen, kShapeLine, 100, 100, 101, 101});
        EXPECT_EQ(canvas.HasInkNear(125, 100), 1);
        EXPECT_EQ(canvas.HasInkNear(75, 75), 1);
        EXPECT_EQ(canvas.HasInkNear(128, 100), 0);
    }
    SketchCanvas canvas({200, 200});
    canvas.DrawStep({kRed, 1, kToolPen, kShapeLine, 0, 0, 1, 1});
    // The square around (-20, -20) reaches to 5 on both axes and so takes in the ink at the
    // origin.
    EXPECT_EQ(canvas.HasInkNear(-20, -20), 1) << "the part of the square on the surface counts";
    EXPECT_EQ(canvas.HasInkNear(-500, 900), 0) << "off the surface there is no ink";
}

TEST(SketchCanvasTest, ScreenShotIsABottomUp32BitBmp) {
    crest::harness::TempDir dir("quillpad-shot");
    // Each row is 4 pixels of 4 bytes, already a multiple of 4, so the file has no row padding.
    // The two opposite corners differ in colour, which shows up rows or channels written in the
    // wrong order.
    QImage img(4, 3, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setPixel(0, 0, qRgba(255, 0, 0, 255));  // top left
    img.setPixel(3, 2, qRgba(0, 0, 255, 255));  // bottom right
    const crest::gfx::Bitmap surface(img);
    const std::string path = dir.File("Deskpanel.bmp");
    ASSERT_TRUE(SaveScreenShot(&surface, path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    // 14 bytes of file header, 40 of info header and 48 of pixels make 102.
    ASSERT_EQ(bytes.size(), 54u + 4 * 3 * 4);
    // Reads a little-endian number, the byte order of BMP header fields.
    auto u32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 4u);
    EXPECT_EQ(u32(22), 3u) << "a positive height: bottom-up rows";
    EXPECT_EQ(bytes[28], 32);
    EXPECT_EQ(u32(34), 4u * 3 * 4);
    // The first row of pixels is the bottom one: its last pixel is blue (B, G, R, A).
    EXPECT_EQ(bytes[54 + 3 * 4], 255);
    // Byte 66 is blue and byte 68 red, so swapped channels would give 0 and 255 here.
    EXPECT_EQ(bytes[54 + 3 * 4 + 2], 0);

    QImage back;
    ASSERT_TRUE(crest::gfx::DecodeBmp(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(back.pixel(3, 2), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(back.pixel(1, 1)), 0);

    EXPECT_FALSE(SaveScreenShot(&surface, dir.File("no/such/folder/Deskpanel.bmp")));
    EXPECT_TRUE(SaveScreenShot(nullptr, dir.File("none.bmp"))) << "no surface: nothing to do";
    // A null surface counts as success although no file is made, so a true result alone does not
    // mean that the file exists.
    EXPECT_FALSE(std::ifstream(dir.File("none.bmp")).good());
}

}  // namespace
}  // namespace quillpad
