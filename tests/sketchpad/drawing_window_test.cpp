// The drawing window offscreen, driven as a user and the protocol drive it:
// mouse and touch strokes, the protocol messages, undo, redo and clear, and
// what the canvas shows before and after it repaints.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "glog_capture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/windows/normal_wnd.h"

// The fontconfig caches Qt keeps for the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace quillpad {
namespace {

namespace fs = std::filesystem;
namespace drive = crest::harness::drive;
using crest::ui::ControlEvent;
using crest::ui::TouchEventInfo;
using crest::ui::TouchPoint;

// Drives one drawing window by direct mouse calls, touch events and protocol messages, then checks
// it at three levels: the stored stroke records, the pixels of the canvas surface, and the pixels
// the canvas window shows. Open comes first in a test, because the other helpers reach the window
// through window_. Several tests force a repaint by drawing an extra stroke and undoing it. The
// canvas is then rebuilt from its records, so a pixel that was right while drawing but was not
// recorded properly shows up as a difference.
class DrawingWindow : public crest::harness::UiTest {
  protected:
    void Open(bool penBar = false) {
        window_ = std::make_unique<ui::Owned<NormalWnd>>(penBar);
        ASSERT_NE(window_->CreateOver(0), 0u);
        drive::ProcessEvents();
    }
    NormalWnd& W() { return *window_; }
    win::Hwnd H() { return window_->GetHWND(); }

    // Queues the message and then runs the event loop, so its effect can be checked as soon as
    // Post returns. The wparam is 0 throughout; a message's argument travels in lparam or in the
    // payload, which is moved away.
    void Post(win::MessageId id, win::Lparam lparam = 0,
              std::unique_ptr<win::Payload> payload = nullptr) {
        ASSERT_TRUE(win::PostMessage(H(), id, 0, lparam, std::move(payload)));
        drive::ProcessEvents();
    }
    void SetPen(int r, int g, int b, int width) {
        Post(WM_SKETCH_SET_PEN_MSG, 0, win::MakePayload<PenPayload>(PenPayload{r, g, b, width}));
    }
    // Waits for the handler's answer, unlike Post. A send that yields no result becomes -1, which
    // cannot be mistaken for the 0 (nothing done) and 1 (done) that undo and redo answer.
    win::Lresult Send(win::MessageId id) { return win::SendMessage(H(), id).value_or(-1); }

    void Press(QPoint p) { W().InputMouse(ControlEvent::kMouseDown, p); }
    void Move(QPoint p) { W().InputMouse(ControlEvent::kMouseMove, p); }
    void Release(QPoint p) { W().InputMouse(ControlEvent::kMouseUp, p); }
    // Press at the first point, move through the rest, release at the last.
    void Stroke(const std::vector<QPoint>& points) {
        // Needs at least one point. A single point gives a press and a release with no move
        // between them, which is a click. With more, the last point is both moved to and released
        // at: {100,100}, {200,160} becomes press 100,100, move 200,160, release 200,160.
        Press(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) Move(points[i]);
        Release(points.back());
    }
    void Touch(TouchEventInfo::Phase phase, std::vector<TouchPoint> contacts) {
        drive::Touch(W(), phase, contacts);
    }

    const std::vector<StrokeRecord>& Stored() { return W().Canvas().Strokes(); }
    // Reads the drawing surface itself, while Shown reads a grab of the window. A stroke drawn but
    // not presented would differ between the two.
    QRgb At(QPoint p) { return W().Canvas().Surface().Image().pixel(p); }
    // Counts partly transparent ink too, such as the highlighter's.
    bool Inked(QPoint p) { return qAlpha(At(p)) != 0; }
    // What the canvas window shows there.
    QRgb Shown(QPoint p) { return drive::Grab(W().CanvasWindow()).pixel(p); }

    // Held by pointer so that a test can destroy the window and open another, and so that a
    // derived fixture can drop it before it restores the environment.
    std::unique_ptr<ui::Owned<NormalWnd>> window_;
};

TEST_F(DrawingWindow, WithoutThePenBarItCatchesInputAndTheCanvasNeverDoes) {
    Open();
    const win::Size screen = win::ScreenSize();
    EXPECT_EQ(W().GetRect(), (win::Rect{0, 0, screen.width, screen.height}));
    // Alpha 1 is all but invisible yet still takes clicks, as the end of this test shows. The pen
    // bar test has alpha 0, where the click finds no window.
    EXPECT_EQ(W().GetLayeredAlpha(), 1);
    EXPECT_EQ(W().PenBar(), 0u);
    NormalPaintWnd& canvas = W().CanvasWindow();
    EXPECT_EQ(canvas.GetRect(), W().GetRect());
    EXPECT_TRUE(canvas.IsPerPixelAlpha());

    Stroke({{100, 100}, {200, 100}});
    ASSERT_TRUE(Inked({150, 100}));
    EXPECT_EQ(qAlpha(Shown({150, 100})), 255) << "the canvas presents the step";
    EXPECT_EQ(qAlpha(Shown({150, 130})), 0);
    // Ink or not, a click goes through the canvas to the drawing window.
    EXPECT_EQ(drive::ClickScreen({150, 100}), &W());
    EXPECT_EQ(drive::ClickScreen({400, 400}), &W());
}

TEST_F(DrawingWindow, WithThePenBarItLetsInputPass) {
    Open(true);
    const win::Size s = win::ScreenSize();
    EXPECT_EQ(W().GetLayeredAlpha(), 0);
    ASSERT_NE(W().PenBar(), 0u);
    EXPECT_EQ(win::GetWindowText(W().PenBar()), "NormalEpenWnd");
    const auto bar = win::GetWindowInfo(W().PenBar());
    ASSERT_TRUE(bar);
    // Centred across the screen, with its top 120 above the bottom edge. On a 1920 x 1080 screen
    // that is x = (1920 - 370) / 2 = 775 and y = 960.
    EXPECT_EQ(bar->rect, (win::Rect{(s.width - 370) / 2, s.height - 120, 370, 64}));
    EXPECT_TRUE(bar->topmost);
    EXPECT_EQ(drive::ClickScreen({40, 40}), nullptr);
}

TEST_F(DrawingWindow, AClickLeavesADotAndAOnePointLine) {
    Open();
    Stroke({{300, 200}});
    EXPECT_TRUE(Inked({300, 200}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].shape, "Line");
    // The release at the press point adds no second point to the record.
    EXPECT_EQ(Stored()[0].points, (std::vector<QPoint>{{300, 200}}));
    // No pen message was sent, so this colour and the width of 5 are the defaults a new window
    // starts with.
    EXPECT_EQ(Stored()[0].colour, MakeArgb(255, 242, 24, 24));
    EXPECT_EQ(Stored()[0].width, 5);
}

TEST_F(DrawingWindow, TheEraserStoresWhatItErasedOnlyWhenItMetInk) {
    Open();
    Post(WM_SKETCH_ERASER_MSG);
    const win::Hwnd cursor = W().EraserCursor();
    ASSERT_NE(cursor, 0u) << "made at the first eraser message";
    EXPECT_FALSE(win::IsWindowVisible(cursor));

    Press({100, 300});
    Move({160, 300});
    EXPECT_TRUE(win::IsWindowVisible(cursor)) << "the cursor follows the pointer";
    // The cursor is 50 x 50 and centred on the pointer: 160 - 25 = 135 and 300 - 25 = 275. Its
    // size matches the width of 50 stored for an eraser stroke below.
    EXPECT_EQ(win::GetWindowInfo(cursor)->rect, (win::Rect{135, 275, 50, 50}));
    Release({160, 300});
    EXPECT_FALSE(win::IsWindowVisible(cursor));
    EXPECT_TRUE(Stored().empty()) << "an eraser drag over empty canvas stores nothing";

    Post(WM_SKETCH_DRAW_MSG);
    Stroke({{100, 400}, {200, 400}, {300, 400}});
    Stroke({{100, 600}, {101, 600}});  // a small dot, wholly under one dab
    Post(WM_SKETCH_ERASER_MSG);
    // Crosses the line at x = 150. At width 50 it takes about x 125 to 175, so the ink at x = 250,
    // checked after the repaint, has to survive.
    Stroke({{150, 380}, {150, 395}, {150, 420}});
    Stroke({{100, 600}});
    ASSERT_EQ(Stored().size(), 4u);
    // Records 0 and 1 are the pen strokes. The eraser strokes follow them in the same list, marked
    // by colour 0, so a replay in order erases at the right moment.
    for (int i : {2, 3}) {
        EXPECT_EQ(Stored()[i].colour, 0u);
        EXPECT_EQ(Stored()[i].width, 50);
    }
    EXPECT_FALSE(Inked({150, 400}));
    EXPECT_FALSE(Inked({100, 600}));

    // A repaint erases again what the eraser took.
    Post(WM_SKETCH_DRAW_MSG);
    // This stroke exists to be undone, and the undo is what repaints the canvas from the records.
    Stroke({{500, 500}, {600, 500}});
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    EXPECT_TRUE(Inked({250, 400}));
    EXPECT_FALSE(Inked({150, 400}));
    EXPECT_FALSE(Inked({100, 600}));
}

TEST_F(DrawingWindow, UndoAndRedo) {
    Open();
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 0) << "nothing to undo";
    EXPECT_EQ(Send(WM_SKETCH_RECOVER_MSG), 0) << "nothing to redo";

    const std::vector<QPoint> first{{100, 100}, {200, 100}, {300, 100}};
    const std::vector<QPoint> second{{100, 200}, {200, 200}, {300, 200}};
    Stroke(first);
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    EXPECT_FALSE(Inked({200, 100}));
    // Drawing after an undo does not empty the redo list. The redo below still succeeds and
    // appends the first stroke after the second, so the stored order ends up reversed.
    Stroke(second);
    EXPECT_EQ(Send(WM_SKETCH_RECOVER_MSG), 1);
    EXPECT_TRUE(Inked({200, 100}));
    EXPECT_TRUE(Inked({200, 200}));
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[0].points, second);
    EXPECT_EQ(Stored()[1].points.front(), first.front()) << "the undone stroke comes back on top";
}

TEST_F(DrawingWindow, ClearDropsEverythingAndLetsInputPassUntilADrawingMessage) {
    Open();
    Stroke({{100, 100}, {200, 100}, {300, 100}});
    Stroke({{100, 200}, {200, 200}, {300, 200}});
    // Leaves one stroke on the redo list, so that the failing redo after the clear proves
    // something. The eraser message next serves the same end for the tool, which the clear has to
    // set back to the pen.
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    Post(WM_SKETCH_ERASER_MSG);
    Post(WM_SKETCH_CLEAR_MSG);
    EXPECT_FALSE(Inked({200, 100}));
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Send(WM_SKETCH_RECOVER_MSG), 0) << "the redo list went too";
    EXPECT_EQ(W().Pad().toolMode(), kToolPen);
    EXPECT_EQ(drive::ClickScreen({400, 400}), nullptr);

    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"draw", [&] { Post(WM_SKETCH_DRAW_MSG); }},
        {"eraser", [&] { Post(WM_SKETCH_ERASER_MSG); }},
        {"highlighter", [&] { Post(WM_SKETCH_FLUORESCENT_MSG, 1); }},
        {"shape", [&] { Post(WM_SKETCH_SHAPE_MSG, 0, win::MakePayload<std::string>("Line")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets input pass again before each case. Otherwise the first message would leave the
        // window catching clicks and the later cases would pass without doing anything.
        Post(WM_SKETCH_SELECT_MSG);
        EXPECT_EQ(drive::ClickScreen({400, 400}), nullptr);
        c.send();
        EXPECT_EQ(drive::ClickScreen({400, 400}), &W());
    }
}

TEST_F(DrawingWindow, PenMessagesSetColourWidthAndTools) {
    Open();
    Post(WM_SKETCH_FLUORESCENT_MSG, 1);
    // The payload carries red, green, blue and width but no alpha, so the highlighter's 100 has to
    // come through unchanged.
    SetPen(255, 0, 0, 8);
    EXPECT_EQ(W().Pad().colour(), MakeArgb(100, 255, 0, 0)) << "the pen keeps its alpha";
    EXPECT_EQ(W().Pad().width(), 8);
    // Leaving the highlighter changes the alpha back to 255 and keeps the red that was set
    // meanwhile.
    Post(WM_SKETCH_FLUORESCENT_MSG, 0);
    EXPECT_EQ(W().Pad().colour(), MakeArgb(255, 255, 0, 0));

    Post(WM_SKETCH_ERASER_MSG);
    Post(WM_SKETCH_SHAPE_MSG, 0, win::MakePayload<std::string>("Rectangle"));
    EXPECT_EQ(W().Pad().toolMode(), kToolEraser) << "a shape message keeps the eraser";
    EXPECT_EQ(W().Pad().shape(), "Rectangle");
}

TEST_F(DrawingWindow, AReleaseStoresAStrokeOnlyWhenAPressBeganOne) {
    Open();
    Post(WM_SKETCH_SHAPE_MSG, 0, win::MakePayload<std::string>("Rectangle"));
    // A release with no press before it. The same is tried again further down, after a finished
    // stroke, to show that the end of a stroke leaves nothing behind for a stray release to store.
    Release({300, 300});
    EXPECT_TRUE(Stored().empty());

    Stroke({{100, 100}, {200, 160}});
    ASSERT_EQ(Stored().size(), 1u);
    // The fields run colour, width, start x and y, end x and y, shape, points. A rectangle is
    // described by its two corners, so its point list holds just the press point, while a line
    // keeps the points it passed through.
    EXPECT_EQ(Stored()[0],
              (StrokeRecord{
                  MakeArgb(255, 242, 24, 24), 5, 100, 100, 200, 160, "Rectangle", {{100, 100}}}));
    EXPECT_TRUE(Inked({150, 100}));
    Release({400, 400});
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(DrawingWindow, AFingerThroughQtsTouchInputDrawsOneStroke) {
    // The touch and the mouse input that the finger also stands for make one
    // stroke, not two.
    Open();
    std::vector<QPoint> path;
    for (int x = 100; x <= 400; x += 50) path.push_back({x, 200});
    crest::harness::TouchStroke(W(), path);
    // Lies midway between the path points at x = 250 and 300, so it has ink only if the points are
    // joined.
    EXPECT_TRUE(Inked({275, 200}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].points, path);
    Stroke({{400, 400}, {500, 400}});
    EXPECT_TRUE(Inked({450, 400})) << "the mouse draws after the finger";
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(DrawingWindow, AMousePressDuringATouchStrokeDrawsNothing) {
    Open();
    Touch(TouchEventInfo::kBegin, {{1, {100, 100}, TouchPoint::kPressed}});
    // Sent while contact 1 is still down. The whole mouse stroke has to be ignored: neither ink
    // nor a record may come of it, and the touch stroke must not pick up its points.
    Stroke({{400, 400}, {500, 400}});
    EXPECT_FALSE(Inked({400, 400}));
    EXPECT_FALSE(Inked({450, 400}));
    Touch(TouchEventInfo::kUpdate, {{1, {150, 100}, TouchPoint::kMoved}});
    Touch(TouchEventInfo::kEnd, {{1, {150, 100}, TouchPoint::kReleased}});
    ASSERT_EQ(Stored().size(), 1u) << "only the touch stroke";
    EXPECT_EQ(Stored()[0].points, (std::vector<QPoint>{{100, 100}, {150, 100}}));

    Stroke({{400, 400}, {500, 400}});
    EXPECT_TRUE(Inked({450, 400})) << "with the finger lifted the mouse draws again";
}

TEST_F(DrawingWindow, TwoTouchStrokesAtOnceSurviveTheUndoOfAMouseStroke) {
    Open();
    Touch(TouchEventInfo::kBegin,
          {{1, {100, 100}, TouchPoint::kPressed}, {2, {100, 300}, TouchPoint::kPressed}});
    for (int x = 150; x <= 400; x += 50)
        Touch(TouchEventInfo::kUpdate,
              {{1, {x, 100}, TouchPoint::kMoved}, {2, {x, 300}, TouchPoint::kMoved}});
    // One finger lifts while the other rests, so the release arrives within an update. The end
    // event carries just the last finger, and each contact must be finished by its own id.
    Touch(TouchEventInfo::kUpdate,
          {{1, {400, 100}, TouchPoint::kReleased}, {2, {400, 300}, TouchPoint::kStationary}});
    Touch(TouchEventInfo::kEnd, {{2, {400, 300}, TouchPoint::kReleased}});
    EXPECT_TRUE(Inked({275, 100}));
    EXPECT_TRUE(Inked({275, 300}));

    Stroke({{100, 500}, {200, 500}, {300, 500}});
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    EXPECT_FALSE(Inked({200, 500}));
    EXPECT_TRUE(Inked({275, 100}));
    EXPECT_TRUE(Inked({275, 300}));
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[0].shape, "Line");
    // The press at x = 100 and six moves from 150 to 400. The release at 400 adds none.
    EXPECT_EQ(Stored()[0].points.size(), 7u);

    Post(WM_SKETCH_ERASER_MSG);
    Touch(TouchEventInfo::kBegin, {{3, {600, 100}, TouchPoint::kPressed}});
    Touch(TouchEventInfo::kUpdate, {{3, {700, 100}, TouchPoint::kMoved}});
    Touch(TouchEventInfo::kEnd, {{3, {700, 100}, TouchPoint::kReleased}});
    EXPECT_FALSE(Inked({650, 100})) << "touch draws only with the pen";
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(DrawingWindow, ErasedYellowStaysErasedAfterARepaint) {
    Open();
    SetPen(255, 213, 0, 10);
    Stroke({{100, 100}, {200, 100}, {300, 100}});
    Post(WM_SKETCH_ERASER_MSG);
    Stroke({{200, 60}, {200, 90}, {200, 110}, {200, 140}});
    ASSERT_EQ(Stored().size(), 2u) << "the yellow counted as ink";
    Post(WM_SKETCH_DRAW_MSG);
    Stroke({{100, 500}, {200, 500}});
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    EXPECT_FALSE(Inked({200, 100}));
    // Outside the eraser's band around x = 200, which shows that the repaint brought the yellow
    // back and then erased just part of it.
    EXPECT_TRUE(Inked({120, 100}));
}

TEST_F(DrawingWindow, InkUnderAHighlighterAndErasedInkLookTheSameWhenRepainted) {
    Open();
    Stroke({{100, 200}, {250, 200}, {400, 200}});  // under the highlighter
    Stroke({{100, 400}, {250, 400}, {400, 400}});  // under the eraser
    Post(WM_SKETCH_FLUORESCENT_MSG, 1);
    SetPen(0, 0, 255, 20);
    Stroke({{300, 100}, {300, 300}, {300, 350}});
    Post(WM_SKETCH_ERASER_MSG);
    Stroke({{200, 360}, {200, 400}, {200, 440}});

    // The highlighter at x = 300 crosses the first line, and the eraser at x = 200 crosses the
    // second without reaching the first. The plain point on the first line is touched by neither
    // and serves as the reference.
    const QPoint underHighlighter(300, 200), erased(200, 400), plain(150, 200);
    const QRgb blended = At(underHighlighter);
    ASSERT_EQ(qAlpha(blended), 255) << "the highlighter over opaque ink";
    ASSERT_NE(blended, At(plain));
    ASSERT_EQ(qAlpha(At(erased)), 0);
    // Taken before anything has caused a repaint, so it holds the look of live drawing that the
    // later states are compared with.
    const QImage before = drive::Grab(W().CanvasWindow());

    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(At(underHighlighter), blended);
        EXPECT_EQ(qAlpha(At(erased)), 0);
        EXPECT_EQ(At(plain), before.pixel(plain));
    };
    // A repaint: a stroke and its undo.
    Post(WM_SKETCH_DRAW_MSG);
    Stroke({{600, 500}, {700, 500}});
    EXPECT_EQ(Send(WM_SKETCH_RECALL_MSG), 1);
    same("after a repaint");
    // A rectangle drag repaints the stored strokes at every step.
    Post(WM_SKETCH_SHAPE_MSG, 0, win::MakePayload<std::string>("Rectangle"));
    Press({500, 100});
    // The button stays down, so the checks that follow see the canvas in the middle of the drag,
    // before the rectangle is stored.
    Move({650, 180});
    same("during a rectangle drag");
    EXPECT_TRUE(Inked({575, 100})) << "the growing rectangle";
    Release({650, 180});
    const QImage after = drive::Grab(W().CanvasWindow());
    EXPECT_EQ(after.pixel(underHighlighter), before.pixel(underHighlighter));
    EXPECT_EQ(qAlpha(after.pixel(erased)), 0);
}

TEST_F(DrawingWindow, ScreenShotWritesTheCanvasInTheCurrentFolder) {
    crest::harness::TempDir dir("quillpad-cwd");
    const fs::path home = fs::current_path();
    fs::current_path(dir.path());
    Open();
    Stroke({{10, 10}, {20, 10}, {30, 10}});
    Post(WM_SKETCH_SCREENSHOT_MSG);
    QImage shot;
    const bool read = crest::gfx::LoadImageFile(dir.File("Deskpanel.bmp"), &shot);
    // Restored before the assertion on the result. A failed read would otherwise end the test with
    // the process still inside a temporary folder.
    fs::current_path(home);
    ASSERT_TRUE(read);
    EXPECT_EQ(shot.size(), W().Canvas().Size());
    EXPECT_EQ(qAlpha(shot.pixel(20, 10)), 255);
    EXPECT_EQ(qAlpha(shot.pixel(20, 40)), 0);
}

TEST_F(DrawingWindow, CloseTakesTheCanvasAndPenBarWithIt) {
    Open(true);
    // The handles are noted while the windows exist, since they are needed after the close to ask
    // whether the windows are gone.
    const win::Hwnd canvas = W().CanvasWindow().GetHWND(), bar = W().PenBar();
    Post(win::kWmClose);
    // Post has already run the loop once; this second pass lets through what the close itself may
    // have queued.
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(H()));
    EXPECT_FALSE(win::IsWindow(canvas));
    EXPECT_FALSE(win::IsWindow(bar));
}

// The background comes from "Develop/Deskpanel.png" in the program folder.
class Background : public DrawingWindow {
  protected:
    void SetUp() override {
        DrawingWindow::SetUp();
        // The skins come with the library: the folder needs none.
        const fs::path real = std::getenv("CRESTHALL_PROGRAM_DIR");
        fs::create_directories(fs::path(folder_.path()) / "Develop");
        ::setenv("CRESTHALL_PROGRAM_DIR", folder_.path().c_str(), 1);
        // Taken from the copy made before the variable was changed. The text getenv points to need
        // not survive setenv.
        restore_ = real.string();
    }
    void TearDown() override {
        // The window goes first, while the folder it was opened with is still the program folder
        // and before the base fixture tears down.
        window_.reset();
        ::setenv("CRESTHALL_PROGRAM_DIR", restore_.c_str(), 1);
        DrawingWindow::TearDown();
    }
    crest::harness::TempDir folder_{"quillpad-program"};
    std::string restore_;
};

TEST_F(Background, ThePictureIsWhereTheCanvasStartsFrom) {
    QImage picture(40, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before the square is drawn. The
    // blue square covers 5 to 14 each way: 7,7 lies inside it, and 30,30 lies outside it but still
    // within the picture.
    picture.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) picture.setPixel(x, y, qRgba(0, 0, 255, 255));
    // Saved before Open, because the picture has to be in place when the window is made.
    ASSERT_TRUE(crest::gfx::SaveImageFile(picture, folder_.File("Develop/Deskpanel.png")));
    Open();
    EXPECT_EQ(At({7, 7}), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(At({30, 30})), 0);
    EXPECT_EQ(Shown({7, 7}), qRgba(0, 0, 255, 255));
    // The first shape step clears it, as it clears all ink not stored.
    Post(WM_SKETCH_SHAPE_MSG, 0, win::MakePayload<std::string>("Ellipse"));
    Stroke({{300, 300}, {400, 400}});
    EXPECT_EQ(qAlpha(At({7, 7})), 0);
}

TEST_F(Background, WithoutOneThePenDrawsOnATransparentSurface) {
    test::GlogCapture log;
    Open();
    Stroke({{100, 100}, {200, 100}});
    EXPECT_TRUE(Inked({150, 100}));
    // A second window in the same process, to catch a message repeated for each window.
    window_.reset();
    Open();
    int told = 0;
    for (const std::string& line : log.Lines())
        told += line.find("Deskpanel.png") != std::string::npos;
    // At most one rather than exactly one: an earlier test in the same process may already have
    // used up the single message.
    EXPECT_LE(told, 1) << "said once per process";
}

}  // namespace
}  // namespace quillpad
