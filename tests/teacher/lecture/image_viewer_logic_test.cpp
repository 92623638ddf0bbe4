// The image viewer's logic against a recording view and pictures written by
// the test: fitting, zoom bounds, the display copy (quotes and dots, a copy
// name taken by another file), rotation into a new file, navigation through
// the lesson's pictures, GIFs and the announcements.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "lecture/class_wnd_logic.h"
#include "lecture/image_viewer_logic.h"
#include "lecture_testing.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;
using testing::CallsStartingWith;
using testing::FakeClassWndView;
using testing::RectText;

// The fit is the smallest of 1, screen width over picture width and screen height over picture
// height. For 4000 x 3000 that is min(1, 0.48, 0.36) = 0.36, so 1440 x 1080. A picture smaller
// than the screen keeps its own size: 100 x 100 stays at 1.0.
TEST(ImageGeometry, FitPicture) {
    const struct {
        int w, h;
        int dw, dh;
        double fit;
    } cases[] = {
        {4000, 3000, 1440, 1080, 0.36},  // taller than the screen's shape
        {4000, 1000, 1920, 480, 0.48},   // wider than the screen's shape
        {100, 100, 100, 100, 1.0},      {3840, 1000, 1920, 500, 0.5},
        {1000, 2160, 500, 1080, 0.5},   {1920, 1080, 1920, 1080, 1.0},
    };
    for (const auto& c : cases) {
        const PictureFit f = FitPicture(c.w, c.h, 1920, 1080);
        EXPECT_EQ(f.width, c.dw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.dh) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.fit, c.fit) << c.w << "x" << c.h;
    }
}

// Each axis is laid out on its own: the window is the larger of the screen and the zoomed picture,
// and the picture is centred in it. At 2.0 the width 2000 passes 1920, so x is 0 and the window
// widens, while y is (1080 - 1000) / 2 = 40.
TEST(ImageGeometry, LayoutZoomed) {
    const struct {
        double zoom;
        const char* dest;
        int ww, wh;
    } cases[] = {
        {1.0, "460,290 1000x500", 1920, 1080},  // smaller both ways: centred
        {2.0, "0,40 2000x1000", 2000, 1080},    // only the width reaches W
        {2.2, "0,0 2200x1100", 2200, 1100},     // both
    };
    for (const auto& c : cases) {
        const ZoomedLayout l = LayoutZoomed(1000, 500, c.zoom, 1920, 1080);
        EXPECT_EQ(RectText(l.dest), c.dest) << c.zoom;
        EXPECT_EQ(l.window_width, c.ww) << c.zoom;
        EXPECT_EQ(l.window_height, c.wh) << c.zoom;
    }
    // The same rule with only the height too large: 1000 * 1.2 = 1200 passes 1080, so y is 0 and
    // the window grows to 1200, while x is (1920 - 600) / 2 = 660.
    const ZoomedLayout tall = LayoutZoomed(500, 1000, 1.2, 1920, 1080);
    EXPECT_EQ(RectText(tall.dest), "660,0 600x1200");
    EXPECT_EQ(tall.window_width, 1920);
    EXPECT_EQ(tall.window_height, 1200);
}

// A thumbnail is shrunk into a box of the given width and a height of 120, then centred; a smaller
// picture is not enlarged. For 1500 x 600 in 150 the scale is min(0.1, 0.2) = 0.1, so 150 x 60
// with y = (120 - 60) / 2 = 30.
TEST(ImageGeometry, ThumbnailsAndTheListWidth) {
    EXPECT_EQ(RectText(ThumbnailRect(100, 60, 150)), "25,30 100x60");
    EXPECT_EQ(RectText(ThumbnailRect(100, 240, 150)), "50,0 50x120");
    EXPECT_EQ(RectText(ThumbnailRect(1500, 600, 150)), "0,30 150x60");
    EXPECT_EQ(RectText(ThumbnailRect(300, 600, 148)), "44,0 60x120");
    // The width is 180 for each picture plus 18, so one gives 198 and two give 378. Six give 918 =
    // 5 * 180 + 18 and not 1098, because the list has stopped growing by then.
    EXPECT_EQ(ImageListWidth(6), 918);
    EXPECT_EQ(ImageListWidth(2), 378);
    EXPECT_EQ(ImageListWidth(1), 198);
}

// The extension is matched without regard to case. An extension without a format of its own, such
// as tiff, falls back to jpeg, so a rotated tiff is written in another format than its source.
TEST(ImageGeometry, RotationFormat) {
    EXPECT_EQ(RotationFormat("/a/b.PNG"), "png");
    EXPECT_EQ(RotationFormat("/a/b.bmp"), "bmp");
    EXPECT_EQ(RotationFormat("/a/b.jpg"), "jpeg");
    EXPECT_EQ(RotationFormat("/a/b.tiff"), "jpeg");
}

// Records the view's calls that matter and keeps the last state.
class RecordingImageView : public ImageView {
  public:
    explicit RecordingImageView(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Starts at -1 because 0 and 1 are real tabs; a test that finds 0 here knows SelectTab was
    // called.
    int tab = -1;
    bool control_bar = false, viewer = false, side_windows = false;
    Rect viewer_rect, input_rect;
    std::string picture, gif;
    Rect picture_dest;
    SideButtons buttons;

    void SelectTab(int t) override { tab = t; }
    void ShowControlBar(bool show) override { control_bar = show; }
    void ShowViewer(bool show) override { viewer = show; }
    void PlaceViewer(const Rect& rect) override { viewer_rect = rect; }
    // Only the size changes; x and y stay as the last PlaceViewer left them, so viewer_rect
    // combines both calls.
    void ResizeViewer(int w, int h) override {
        viewer_rect.width = w;
        viewer_rect.height = h;
    }
    void ShowGif(const std::string& path) override { gif = path; }
    // The full path is kept for comparison, but only the file name goes into the log, since the
    // temporary folder differs from run to run. The two source sizes are dropped. Draws() counts
    // these log entries, so their prefix must stay "view.SetPicture".
    void SetPicture(const std::string& file, int, int, const Rect& dest) override {
        picture = file;
        picture_dest = dest;
        log_->Add("view.SetPicture(" + fs::path(file).filename().string() + ", " + RectText(dest) +
                  ")");
    }
    void ForgetPicture(const std::string& file) override {
        log_->Add("view.ForgetPicture(" + fs::path(file).filename().string() + ")");
    }
    void PlaceInputLayer(const Rect& rect) override { input_rect = rect; }
    void SetSideButtons(const SideButtons& b) override { buttons = b; }
    void ShowSideWindows(bool show) override { side_windows = show; }
    void HideImageList() override { log_->Add("view.HideImageList"); }

  private:
    std::shared_ptr<CallLog> log_;
};

// Runs the viewer's logic on a real ClassWndLogic whose view, services and console are recorders
// sharing one log. Members are destroyed in reverse order, so logic_ goes before the view and the
// lecture it was built on.
class ImageViewerLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size is a pair of process-wide globals, so it is set for each test before any
        // logic is built. The rectangles expected in the tests follow from 1920 x 1080.
        g_nScreenWidth = 1920;
        g_nScreenHeight = 1080;
        console_.Console().platform.m_folders.PC = dir_.path();
        lecture_ = std::make_unique<ClassWndLogic>(console_, rec_.services, lecture_view_);
        lecture_->InitWindow();
    }

    // QImage::save picks the format from the name's extension, so the name given here decides what
    // kind of file is written. Returns the full path, the form in which the viewer takes it.
    std::string Picture(const std::string& name, int w, int h, QColor colour = Qt::red) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(dir_.File(name))));
        return dir_.File(name);
    }
    // Replaces the whole material list under its mutex. The files need not exist for this; a test
    // writes those it wants to open with Picture().
    void SetLesson(const std::vector<std::string>& names) {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        console_.Classroom().m_vecMaterials.clear();
        for (const std::string& n : names)
            console_.Classroom().m_vecMaterials.push_back({n, "0", n, dir_.File(n), ""});
    }
    // The new viewer is built before the old one is destroyed, and a reference from an earlier
    // Open is dead afterwards. Start() does its drawing before it returns, so the tests check the
    // view at once.
    ImageViewerLogic& Open(const std::string& path) {
        logic_ = std::make_unique<ImageViewerLogic>(*lecture_, view_, path);
        logic_->Start();
        return *logic_;
    }
    int Draws() const {
        return static_cast<int>(CallsStartingWith(*log_, {"view.SetPicture"}).size());
    }

    crest::harness::TempDir dir_{"image-viewer"};
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    testing::LectureConsole console_{log_};
    testing::RecordingServices rec_{log_};
    FakeClassWndView lecture_view_{log_};
    std::unique_ptr<ClassWndLogic> lecture_;
    RecordingImageView view_{log_};
    std::unique_ptr<ImageViewerLogic> logic_;
};

TEST_F(ImageViewerLogicTest, ALargePictureIsFittedToTheScreen) {
    ImageViewerLogic& v = Open(Picture("big.png", 4000, 3000));
    EXPECT_DOUBLE_EQ(v.Zoom(), 0.36);
    // At 0.36 the picture fills the height and leaves (1920 - 1440) / 2 = 240 on each side. The
    // input layer covers the picture only, while the viewer covers the whole screen.
    EXPECT_EQ(RectText(view_.picture_dest), "240,0 1440x1080");
    EXPECT_EQ(RectText(view_.input_rect), "240,0 1440x1080");
    EXPECT_EQ(RectText(view_.viewer_rect), "0,0 1920x1080");
    EXPECT_TRUE(view_.viewer);
    EXPECT_TRUE(view_.control_bar);
    EXPECT_EQ(view_.tab, 0);
    // Zooming in by the control bar's step draws it larger, centred.
    v.ZoomIn(0.1);
    // The zoom goes from 0.36 to 0.46, and 4000 * 0.46 = 1840, 3000 * 0.46 = 1380. One pixel of
    // tolerance allows for the floating-point sum being cut to a whole number.
    EXPECT_NEAR(v.DisplayWidth(), 1840, 1);
    EXPECT_NEAR(v.DisplayHeight(), 1380, 1);
    EXPECT_EQ(view_.picture_dest.x, (1920 - v.DisplayWidth()) / 2);
    EXPECT_EQ(view_.picture_dest.y, 0);
    // 1380 is more than the screen's 1080, so the viewer grows with the picture and the picture's
    // y is 0 instead of a negative offset.
    EXPECT_EQ(view_.viewer_rect.height, v.DisplayHeight());
    EXPECT_TRUE(log_->Has("view.ForgetPicture(big.png)"));
}

TEST_F(ImageViewerLogicTest, TheZoomStaysBetweenTheFitAndOneHundred) {
    ImageViewerLogic& v = Open(Picture("small.png", 100, 100));
    EXPECT_DOUBLE_EQ(v.FitZoom(), 1.0);
    EXPECT_EQ(RectText(view_.picture_dest), "910,490 100x100");
    const int draws = Draws();
    // The fit is the lower bound, and here it is 1.0 already. Zooming out therefore changes
    // nothing, and the unchanged draw count shows that a refused step costs no redraw.
    v.ZoomOut(0.1);
    EXPECT_DOUBLE_EQ(v.Zoom(), 1.0);
    EXPECT_EQ(Draws(), draws);
    // A value above the upper bound makes the call return false. The zoom is then held at exactly
    // 100 and the view is not asked to draw.
    EXPECT_FALSE(v.SetZoom(100.5));
    EXPECT_DOUBLE_EQ(v.Zoom(), 100.0);
    EXPECT_EQ(Draws(), draws);
}

TEST_F(ImageViewerLogicTest, ANameWithQuotesAndDotsIsShownFromACopy) {
    const std::string path = Picture("it's.v1.png", 50, 40);
    Open(path);
    // The quote and the inner dot are dropped from the name, and the dot before the extension
    // stays: it's.v1.png becomes itsv1.png. The original remains on disk under its own name.
    EXPECT_EQ(view_.picture, dir_.File("itsv1.png"));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(ImageViewerLogicTest, ACopyNameTakenByAnotherFileIsNotShown) {
    // This file already has the name that it's.v1.png would be copied to. Its size and colour
    // differ from the second picture's, so the checks below can tell which one is shown and
    // whether this one was overwritten.
    const std::string other = Picture("itsv1.png", 10, 10, Qt::blue);
    const std::string path = Picture("it's.v1.png", 50, 40);
    Open(path);
    EXPECT_NE(view_.picture, other);
    QImage shown(QString::fromStdString(view_.picture));
    EXPECT_EQ(shown.size(), QSize(50, 40));
    EXPECT_EQ(QImage(QString::fromStdString(other)).pixelColor(0, 0), QColor(Qt::blue));
    // A copy with the same bytes is used again.
    const std::string first = view_.picture;
    // The copy from the first Open is now itself a file in the way. As its bytes match, its name
    // is taken again, so opening a picture repeatedly does not pile up copies.
    Open(path);
    EXPECT_EQ(view_.picture, first);
}

TEST_F(ImageViewerLogicTest, NavigationFollowsTheLessonsPictures) {
    Picture("a.png", 20, 20);
    Picture("b.png", 20, 20);
    Picture("c.png", 20, 20);
    std::ofstream(dir_.File("notes.txt")) << "x";
    // The text file sits between two pictures to show that stepping skips it: from b.png the
    // previous picture is a.png and the next is c.png.
    SetLesson({"a.png", "notes.txt", "b.png", "c.png"});
    ImageViewerLogic& v = Open(dir_.File("b.png"));
    EXPECT_TRUE(view_.side_windows);
    EXPECT_EQ(view_.buttons, (SideButtons{"上一张", true, "下一张", true}));
    // Cleared so that the broadcast found below can only come from the step and not from opening
    // b.png.
    log_->Clear();
    v.NextPicture();
    EXPECT_EQ(v.DisplayedPath(), dir_.File("c.png"));
    EXPECT_EQ(view_.buttons, (SideButtons{"上一张", true, "已是最后一张", false}));
    // A step does more than redraw: the students are sent the new file, and the lecture screen
    // takes it as its current path.
    EXPECT_TRUE(log_->Has("hub.BroadcastDataShow(c.png, " + dir_.File("c.png") + ")"));
    EXPECT_EQ(lecture_->Screen()->CurrentPath(), dir_.File("c.png"));
    v.NextPicture();  // at the last: stays
    EXPECT_EQ(v.DisplayedPath(), dir_.File("c.png"));
    // Two steps back from c.png pass b.png and end at a.png. One step would already be too many if
    // notes.txt counted.
    v.PreviousPicture();
    v.PreviousPicture();
    EXPECT_EQ(v.DisplayedPath(), dir_.File("a.png"));
    EXPECT_EQ(view_.buttons, (SideButtons{"已是第一张", false, "下一张", true}));

    // The lesson shrinks while the viewer is open. With a single picture there is nowhere to step,
    // so both side windows are hidden and both buttons disabled.
    SetLesson({"a.png"});
    v.RefreshNavigation(0);
    EXPECT_FALSE(view_.side_windows);
    EXPECT_EQ(view_.buttons, (SideButtons{"已是第一张", false, "已是最后一张", false}));
}

TEST_F(ImageViewerLogicTest, ARotationWritesANewFileAndNavigationGoesOn) {
    const std::string a = Picture("a.png", 60, 20);
    Picture("b.png", 20, 20);
    SetLesson({"a.png", "b.png"});
    ImageViewerLogic& v = Open(a);
    // The turn swaps the sides, 60 x 20 to 20 x 60, and is saved under a new name; the lesson's
    // own file keeps its pixels.
    v.Rotate("right");
    const std::string turned = v.DisplayedPath();
    EXPECT_NE(turned, a);
    EXPECT_EQ(QImage(QString::fromStdString(turned)).size(), QSize(20, 60));
    EXPECT_EQ(QImage(QString::fromStdString(a)).size(), QSize(60, 20));
    // Path() still names the lesson's file while DisplayedPath() names the turned one. The turned
    // file is not in the material list, so stepping has to look up its place by Path().
    EXPECT_EQ(v.Path(), a);
    v.NextPicture();
    EXPECT_EQ(v.DisplayedPath(), dir_.File("b.png"));
}

TEST_F(ImageViewerLogicTest, AGifIsShownInTheBrowserCentred) {
    // Qt writes no GIF: a 200 x 100 one by hand (two colours, no pixels coded).
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 200, 0,    100, 0,   0x80, 0,
                                 0,   0,   0,   0,   255, 255, 255, 0x2C, 0,   0,   0,    0,
                                 200, 0,   100, 0,   0,   2,   1,   0x2C, 0,   0x3B};
    // Binary mode writes the bytes unchanged. The temporary stream is closed at the end of the
    // statement, so the file is complete before the viewer opens it.
    std::ofstream(dir_.File("anim.gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(gif), sizeof gif);
    Open(dir_.File("anim.gif"));
    EXPECT_EQ(view_.tab, 1);
    EXPECT_FALSE(view_.control_bar);
    EXPECT_EQ(view_.gif, dir_.File("anim.gif"));
    // The window is the GIF's size plus 30 each way, 230 x 130, and is centred: (1920 - 230) / 2 =
    // 845 and (1080 - 130) / 2 = 475.
    EXPECT_EQ(RectText(view_.viewer_rect), "845,475 230x130");
    EXPECT_TRUE(view_.viewer);
}

// The name says png but the content cannot be decoded. The failure ends in a prompt before
// anything is drawn, so the draw count stays 0.
TEST_F(ImageViewerLogicTest, AnUnreadablePicturePrompts) {
    std::ofstream(dir_.File("broken.png")) << "not a picture";
    Open(dir_.File("broken.png"));
    EXPECT_TRUE(log_->Has("prompt(1, 图片打开失败！)"));
    EXPECT_EQ(Draws(), 0);
}

}  // namespace
}  // namespace lectern
