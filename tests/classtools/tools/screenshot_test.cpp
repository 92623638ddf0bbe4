/*
 * Checks the region screenshot tool from the selection rules up to the finished file.
 * ScreenshotModel is driven with plain points to test how a selection is drawn, moved and resized
 * and where the tool bar goes. CScreenshotsWnd is then run against a coded screen: it freezes the
 * screen to a file on opening, lets a region be dragged, and saves that region after a short
 * delay. The fixture supplies the screen picture, the log and a clock that moves by hand, so a
 * test must advance the clock before a delayed save can happen. The path of the result, or an
 * empty text, comes back as the window's output.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "harness/temp_dir.h"
#include "kitbag/tools/open_tools.h"
#include "kitbag/tools/screen_source.h"
#include "kitbag/tools/screenshots_wnd.h"
#include "kitbag/tools/tool_log.h"
#include "platform/gfx/image_codec.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "tools_app.h"

namespace kitbag::tools {
namespace {

namespace fs = std::filesystem;
namespace t = crest::ui::testing;
using Model = ScreenshotModel;

TEST(ScreenshotModel, AClickWithoutADragSelectsNothing) {
    Model m(1920, 1080);
    m.Press({300, 300});
    EXPECT_EQ(m.Mode(), Model::kDrawing);
    EXPECT_EQ(m.Selection(), (Box{300, 300, 301, 301}));
    // True means that nothing was selected; a release that leaves a real selection returns false.
    EXPECT_TRUE(m.Release({300, 300}));
}

TEST(ScreenshotModel, ANewSelectionGrowsFromThePressPoint) {
    struct Case {
        std::vector<Point> moves;
        Box expected;
    };
    // The far edge lies one past the cursor, and both sides are at least 50 once the selection
    // grows. In the last case the cursor is just 10 left of the press, so the left edge goes to
    // 301 - 50 = 251, while the bottom follows to 500 + 1.
    const Case cases[] = {
        {{{305, 305}}, {300, 300, 350, 350}},  // at least 50 x 50
        {{{400, 300}}, {300, 300, 301, 301}},  // along the press row: unchanged
        {{{400, 300}, {400, 301}}, {300, 300, 401, 350}},
        {{{200, 250}}, {200, 250, 301, 301}},  // up and left
        {{{290, 500}}, {251, 300, 301, 501}},
    };
    for (const Case& c : cases) {
        Model m(1920, 1080);
        m.Press({300, 300});
        for (const Point& p : c.moves) m.Move(p);
        EXPECT_EQ(m.Selection(), c.expected);
        // A release may report "nothing selected" only for a narrow box, which here is the 1 x 1
        // one that stayed on the press row.
        EXPECT_FALSE(m.Release(c.moves.back()) && c.expected.Width() >= 10);
    }
}

Model Selected(const Box& selection) {
    Model m(1920, 1080);
    m.Press({selection.left, selection.top});
    // The right and bottom edges are exclusive, so the cursor has to stop one pixel short of them.
    // Both sides must be at least 50, or the model would widen the box.
    m.Move({selection.right - 1, selection.bottom - 1});
    m.Release({selection.right - 1, selection.bottom - 1});
    // ASSERT can't be used in a function that returns a value, so a mismatch is recorded and the
    // test goes on.
    EXPECT_EQ(m.Selection(), selection);
    return m;
}

TEST(ScreenshotModel, MovesStayOnTheScreenAndEdgesKeepFiftyApart) {
    struct Case {
        Point press, to;
        Box expected;
    };
    // The selection 400,300 - 800,600.
    const Case cases[] = {
        {{600, 450}, {-1000, 450}, {0, 300, 400, 600}},  // moved against the left edge
        {{600, 450}, {5000, 5000}, {1520, 780, 1920, 1080}},
        {{400, 450}, {2000, 450}, {750, 300, 800, 600}},     // left edge stops 50 short
        {{800, 450}, {0, 450}, {400, 300, 450, 600}},        // right edge
        {{600, 300}, {600, 2000}, {400, 550, 800, 600}},     // top edge
        {{600, 600}, {600, -2000}, {400, 300, 800, 350}},    // bottom edge
        {{400, 300}, {-100, -100}, {-100, -100, 800, 600}},  // resizing may leave the screen
        {{800, 600}, {900, 620}, {400, 300, 900, 620}},
        {{800, 300}, {810, 200}, {400, 200, 810, 600}},
        {{400, 600}, {390, 610}, {390, 300, 800, 610}},
        {{500, 312}, {700, 400}, {400, 300, 800, 600}},  // near the edge, off the grips
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that no drag builds on the one before. Moving keeps the
        // size: pushed far to the lower right, the 400 x 300 box ends at 1920 - 400 = 1520 and
        // 1080 - 300 = 780. Resizing one edge holds the opposite one, so the left edge stops at
        // 800 - 50 = 750.
        Model m = Selected({400, 300, 800, 600});
        m.Press(c.press);
        m.Move(c.to);
        EXPECT_EQ(m.Selection(), c.expected) << c.press.x << "," << c.press.y;
        EXPECT_FALSE(m.Release(c.to));
    }
}

TEST(ScreenshotModel, TheToolBarGoesBelowAboveOrInside) {
    struct Case {
        Box selection;
        Box bar;
        std::uint32_t colour;
    };
    // The bar is 144 x 38 and centred on the selection, here 600 - 72 = 528. It keeps 10 pixels
    // away outside: 600 + 10 = 610 below, 300 - 10 - 38 = 252 above. Inside it ends 2 pixels from
    // the bottom: 1080 - 2 - 38 = 1040.
    const Case cases[] = {
        {{400, 300, 800, 600}, {528, 610, 672, 648}, 0x01000000},
        {{400, 300, 800, 1080}, {528, 252, 672, 290}, 0x01000000},  // touching the bottom: above
        {{400, 0, 800, 1080}, {528, 1040, 672, 1078}, 0x66000000},  // full height: inside, darker
    };
    for (const Case& c : cases) {
        Model m = Selected(c.selection);
        const ScreenshotLayout l = m.Layout();
        EXPECT_TRUE(l.hasToolBar);
        EXPECT_EQ(l.toolBar, c.bar);
        EXPECT_EQ(l.toolBarColour, c.colour);
    }
    Model m = Selected({400, 300, 800, 600});
    const ScreenshotLayout l = m.Layout();
    // The four shades cover the screen around the selection without a gap or an overlap. The left
    // one has the full height, the top one runs on to the right screen edge, and the bottom one
    // fills just the strip under the selection.
    EXPECT_EQ(l.shadeLeft, (Box{0, 0, 400, 1080}));
    EXPECT_EQ(l.shadeTop, (Box{400, 0, 1920, 300}));
    EXPECT_EQ(l.shadeRight, (Box{800, 300, 1920, 1080}));
    EXPECT_EQ(l.shadeBottom, (Box{400, 600, 800, 1080}));
    // Grips are 30 x 30 squares centred on their corner or edge middle: 400 - 15 = 385.
    EXPECT_EQ(l.grips[0], (Box{385, 285, 415, 315}));
    EXPECT_EQ(l.grips[7], (Box{585, 585, 615, 615}));
    EXPECT_EQ(m.Cursor({600, 450}), CursorShape::kSizeAll);
    EXPECT_EQ(m.Cursor({400, 450}), CursorShape::kSizeWe);
    EXPECT_EQ(m.Cursor({600, 600}), CursorShape::kSizeNs);
    EXPECT_EQ(m.Cursor({800, 300}), CursorShape::kSizeNesw);
    EXPECT_EQ(m.Cursor({100, 100}), CursorShape::kArrow);
    // Before there is a selection, a cross invites drawing one.
    EXPECT_EQ(Model(1920, 1080).Cursor({100, 100}), CursorShape::kCross);
}

QImage CodedScreen() {
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return img;
}

crest::gfx::ImageFormat FileFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
    // Judges by the content, not by the extension.
    return crest::gfx::SniffFormat(b.data(), b.size());
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().string());
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

class ScreenshotWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        SetScreenSource([this] { return screen; });
        SetToolLog([this](const std::string& line) { log.push_back(line); });
        // With this clock the window's delays pass when a test calls Advance, not with real time.
        clock = crest::win::UseManualClock();
    }
    void TearDown() override {
        crest::win::SetClock(nullptr);
        // Screen source and log both hold a pointer to the fixture, so they are cleared before it
        // goes away.
        SetScreenSource({});
        SetToolLog({});
    }
    void Open(CScreenshotsWnd& w) {
        // The folder has to be known before the window opens, because opening already writes the
        // frozen screen there.
        w.SetInputText(folder);
        ASSERT_TRUE(test::OpenShown(w, kScreenshotWindowName));
    }
    void Advance(int ms) {
        // Moving the clock makes timers due; the events then have to be processed for them to run.
        clock->Advance(std::chrono::milliseconds(ms));
        t::ProcessEvents();
    }
    QImage screen = CodedScreen();
    // Must be declared before folder, whose initial value uses it.
    crest::harness::TempDir dir{"shots"};
    std::string folder = dir.path() + "/课件/截图";  // made on the way
    std::vector<std::string> log;
    std::shared_ptr<crest::win::ManualClock> clock;
};

TEST_F(ScreenshotWindow, FinishSavesTheRegionPutsItOnTheClipboardAndHandsBackItsPath) {
    CScreenshotsWnd w;
    Open(w);
    // The frozen screen was saved first and is the window's background.
    ASSERT_FALSE(w.FrozenFile().empty());
    EXPECT_EQ(fs::path(w.FrozenFile()).parent_path(), fs::path(folder));
    EXPECT_EQ(FileFormat(w.FrozenFile()), crest::gfx::ImageFormat::kJpeg);
    EXPECT_EQ(w.FindControl("mainfram")->BkImage(), w.FrozenFile());
    EXPECT_EQ(w.CurrentCursor(), CursorShape::kCross);
    // Without a selection one shade covers the whole screen.
    EXPECT_EQ(w.PlaceOf("shadeleft"), (Box{0, 0, 1920, 1080}));

    test::Drag(w, {100, 100}, {300, 250}, 4);
    // The first press makes 100,100 - 101,101; the drag moves its far corner.
    EXPECT_EQ(w.PlaceOf("change"), (Box{100, 100, 301, 251}));
    EXPECT_EQ(w.PlaceOf("midfram"), (Box{128, 261, 272, 299}));
    EXPECT_EQ(w.PlaceOf("shadetop"), (Box{100, 0, 1920, 100}));
    EXPECT_EQ(w.PlaceOf("roundright2"), (Box{286, 236, 316, 266}));

    // Emptied first, so that a picture found later must come from this run.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(t::Click(w, "finishbtn"));
    EXPECT_EQ(w.PlaceOf("midfram"), (Box{0, 0, 1, 1}));  // out of the picture
    EXPECT_EQ(w.PlaceOf("roundleft1"), (Box{0, 0, 1, 1}));
    // The capture waits 400 ms. One millisecond earlier the window must still be there, which pins
    // the delay from both sides.
    Advance(399);
    ASSERT_NE(w.GetHWND(), 0u);
    Advance(1);
    t::ProcessEvents();
    EXPECT_EQ(w.GetHWND(), 0u);

    const std::string out = w.OutputText();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(fs::path(out).parent_path(), fs::path(folder));
    EXPECT_EQ(fs::path(out).filename().string().rfind("Screenshots_", 0), 0u);
    EXPECT_EQ(FileFormat(out), crest::gfx::ImageFormat::kJpeg);
    QImage saved;
    ASSERT_TRUE(crest::gfx::LoadImageFile(out, &saved));
    // The selection is 301 - 100 = 201 wide and 251 - 100 = 151 high; one pixel on each side is
    // left out.
    EXPECT_EQ(saved.size(), QSize(199, 149));  // the frame line stays out
    EXPECT_EQ(FilesIn(folder).size(), 2u);     // the frozen screen and the region

    const QImage clip = QGuiApplication::clipboard()->image();
    ASSERT_EQ(clip.size(), QSize(199, 149));
    // The clipboard holds the region without JPEG loss, so exact pixels can be compared. Its first
    // pixel is 101,101, just inside the frame line.
    EXPECT_EQ(clip.pixel(0, 0) | 0xff000000u, screen.pixel(101, 101));
    EXPECT_EQ(clip.pixel(198, 148) | 0xff000000u, screen.pixel(299, 249));
    EXPECT_NE(std::find(log.begin(), log.end(), "开始截图！"), log.end());
}

TEST_F(ScreenshotWindow, SaveAsWritesTheChosenFileAndHandsBackNothing) {
    for (const char* name : {"chosen.png", "chosen.bmp", "chosen.jpg"}) {
        CScreenshotsWnd w;
        const std::string chosen = dir.File(name);
        t::FileDialogAnswers answers;
        // The answer must be in place before the button is clicked, since the dialog request is
        // met with it during the click.
        answers.Save(chosen);
        Open(w);
        test::Drag(w, {500, 400}, {700, 520}, 2);
        ASSERT_TRUE(t::Click(w, "lightbtn"));
        ASSERT_EQ(answers.Requests().size(), 1u);
        const crest::ui::SaveFileRequest& asked = answers.Requests()[0].saveAs;
        EXPECT_EQ(fs::path(asked.folder), fs::path(folder));
        EXPECT_EQ(asked.owner, w.GetHWND());
        EXPECT_EQ(asked.filters.at(0).patterns,
                  (std::vector<std::string>{"*.jpg", "*.png", "*.bmp"}));
        // Saving under a chosen name waits 200 ms, half as long as finishing.
        Advance(200);
        t::ProcessEvents();
        EXPECT_EQ(w.GetHWND(), 0u);
        // The user picked the place, so no path is handed back.
        EXPECT_EQ(w.OutputText(), "");
        QImage saved;
        ASSERT_TRUE(crest::gfx::LoadImageFile(chosen, &saved)) << name;
        EXPECT_EQ(saved.size(), QSize(199, 119));
        EXPECT_EQ(FileFormat(chosen), crest::gfx::FormatFromPath(chosen)) << name;
        if (std::string(name) != "chosen.jpg") {
            // The region starts one pixel inside 500,400, so its pixel 10,10 is the screen's
            // 511,411.
            EXPECT_EQ(saved.pixel(10, 10) | 0xff000000u, screen.pixel(511, 411)) << name;
        }
    }
}

TEST_F(ScreenshotWindow, ACancelledSaveAsLetsTheSelectionBeAdjustedAgain) {
    CScreenshotsWnd w;
    t::FileDialogAnswers answers;
    answers.Cancel();
    Open(w);
    test::Drag(w, {500, 400}, {700, 520}, 2);
    ASSERT_TRUE(t::Click(w, "lightbtn"));
    // A selection that stayed locked after the cancelled dialog could no longer be moved, and the
    // tool bar would be missing.
    EXPECT_FALSE(w.Model().IsLocked());
    EXPECT_EQ(w.PlaceOf("midfram"), (Box{528, 531, 672, 569}));
    test::Drag(w, {600, 460}, {650, 480});  // moves it
    // The drag goes 50 right and 20 down, which turns 500,400 - 701,521 into 550,420 - 751,541.
    EXPECT_EQ(w.PlaceOf("change"), (Box{550, 420, 751, 541}));
    // A double click finishes.
    w.InputMouse(crest::ui::ControlEvent::kDoubleClick, {600, 460});
    Advance(400);
    t::ProcessEvents();
    EXPECT_EQ(w.GetHWND(), 0u);
    EXPECT_FALSE(w.OutputText().empty());
}

TEST_F(ScreenshotWindow, ClosingWithoutASelectionHandsBackNothing) {
    // A click without a drag, through the modal entry point.
    QTimer::singleShot(0, [] {
        const crest::win::Hwnd h =
            crest::win::FindWindow(kScreenshotWindowName, kScreenshotWindowName);
        // TakeRegionScreenshot creates the window itself, so the callback has to find it by a
        // point on the screen that it covers.
        auto* w = dynamic_cast<CScreenshotsWnd*>(crest::ui::WindowAtScreenPoint({5, 5}));
        ASSERT_NE(h, 0u);
        ASSERT_NE(w, nullptr);
        w->InputMouse(crest::ui::ControlEvent::kMouseDown, {300, 300});
        w->InputMouse(crest::ui::ControlEvent::kMouseUp, {300, 300});
    });
    const std::optional<std::string> out = TakeRegionScreenshot(0, folder);
    // An engaged but empty result means that the tool ran and was closed without a picture.
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, "");
    EXPECT_FALSE(ToolWindowExists(kScreenshotWindowName));
    EXPECT_EQ(FilesIn(folder).size(), 1u);  // only the frozen screen

    // The right button, Escape and the close button close it too.
    for (int how = 0; how < 3; ++how) {
        CScreenshotsWnd w;
        Open(w);
        // Posted before ShowModal, whose loop then runs it; the window outlives the callback
        // because the call returns within the same pass.
        QTimer::singleShot(0, [&w, how] {
            if (how == 0) {
                QMouseEvent up(QEvent::MouseButtonRelease, QPointF(50, 50), QPointF(50, 50),
                               Qt::RightButton, Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w.Widget(), &up);
            } else if (how == 1) {
                t::PressKey(w, Qt::Key_Escape);
            } else {
                // Makes a selection first, so this way of closing also shows that an existing
                // selection is dropped without output.
                test::Drag(w, {500, 400}, {700, 520});
                EXPECT_TRUE(t::Click(w, "closebtn"));
            }
        });
        EXPECT_EQ(w.ShowModal(), 1) << how;
        EXPECT_EQ(w.OutputText(), "") << how;
    }
}

TEST_F(ScreenshotWindow, WithoutAPictureHandedInTheScreenIsCaptured) {
    // Under the offscreen platform the screen is the picture of our own windows.
    SetScreenSource({});
    // Something of a known colour has to be on the screen, and painted, before the window opens
    // and freezes it.
    QWidget red;
    red.setGeometry(0, 0, 200, 150);
    // Without this the widget wouldn't paint its palette's background by itself.
    red.setAutoFillBackground(true);
    QPalette pal = red.palette();
    pal.setColor(QPalette::Window, QColor(220, 0, 0));
    red.setPalette(pal);
    red.show();
    red.repaint();
    t::ProcessEvents();

    CScreenshotsWnd w;
    Open(w);
    QImage frozen;
    ASSERT_TRUE(crest::gfx::LoadImageFile(w.FrozenFile(), &frozen));
    EXPECT_EQ(frozen.size(), QSize(1920, 1080));
    const QColor c = frozen.pixelColor(100, 75);
    // The bounds are loose because the frozen screen went through JPEG. The sampled point is the
    // middle of the red widget, away from blurred edges.
    EXPECT_GT(c.red(), 180);
    EXPECT_LT(c.green(), 40);
}

}  // namespace
}  // namespace kitbag::tools
