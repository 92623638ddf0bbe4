// The input layer over a picture: the pinch table against a recording
// viewer, and the layer as a window offscreen (a pinch by touch, a drag
// that moves the viewer, a release outside that the timer notices).
#include <gtest/gtest.h>

#include <QCursor>
#include <QPointingDevice>

#include <fstream>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/ui/test_driver.h"
#include "platform/win/window.h"
#include "shell/image_dialog.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;

class RecordingViewer : public ZoomableViewer {
  public:
    double zoom = 1.0;
    std::vector<std::string> calls;
    win::Hwnd window = 0;

    double Zoom() const override { return zoom; }
    double MinZoom() const override { return 0.5; }
    double MaxZoom() const override { return 2.0; }
    void StoreZoom(double z) override { zoom = z; }
    void ZoomIn(double step) override { calls.push_back("ZoomIn(" + Text(step) + ")"); }
    void ZoomOut(double step) override { calls.push_back("ZoomOut(" + Text(step) + ")"); }
    void ShowImage(bool first) override {
        calls.push_back(first ? "ShowImage(1)" : "ShowImage(0)");
    }
    win::Hwnd ViewerWindow() const override { return window; }

    static std::string Text(double v) {
        char t[16];
        std::snprintf(t, sizeof t, "%.1f", v);
        return t;
    }
};

TEST(ImageSurfaceLogic, APinchStepsTheZoomByItsChange) {
    const struct {
        double zoom;
        int d;
        double after;
        const char* call;  // "" for none
    } cases[] = {
        {1.0, 150, 1.0, "ZoomIn(0.2)"},
        {1.0, 250, 1.3, "ShowImage(0)"},
        {1.0, 99, 1.1, "ShowImage(0)"},
        {1.0, 1, 1.1, "ShowImage(0)"},
        {1.0, -150, 1.0, "ZoomOut(0.2)"},
        {1.0, -250, 0.7, "ShowImage(0)"},
        {1.0, -5, 0.9, "ShowImage(0)"},
        {1.0, 0, 1.0, ""},
        {1.9, 250, 2.0, ""},   // beyond the largest: held there, not drawn
        {0.55, -99, 0.5, ""},  // below the smallest
    };
    for (const auto& c : cases) {
        RecordingViewer viewer;
        viewer.zoom = c.zoom;
        ImageSurfaceLogic logic(viewer);
        logic.OnGestureZoom(false, c.d);
        EXPECT_NEAR(viewer.zoom, c.after, 1e-9) << c.d;
        EXPECT_EQ(viewer.calls.empty() ? "" : viewer.calls.front(), c.call) << c.d;
    }
    RecordingViewer viewer;
    ImageSurfaceLogic logic(viewer);
    logic.OnGestureZoom(true, 250);
    EXPECT_TRUE(viewer.calls.empty());
    EXPECT_EQ(viewer.zoom, 1.0);
}

constexpr char kSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="400,300"><VerticalLayout bkcolor="#FF202020"/></Window>)";

class ViewerWindow : public ui::SkinnedWindow {
  public:
    explicit ViewerWindow(std::string folder) : folder_(std::move(folder)) {}
    std::string GetWindowClassName() const override { return "ViewerWnd"; }
    std::string GetSkinFile() override { return "viewer.xml"; }
    std::string GetSkinFolder() override { return folder_; }

  private:
    std::string folder_;
};

class ImageDialogTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The pointer device is made here, with the application: the pointer
        // moves of the drag test would make it during their delivery, and so
        // made it outlives the application and crashes the program's exit.
        QPointingDevice::primaryPointingDevice();
        std::ofstream(dir_.File("viewer.xml")) << kSkin;
        ui::WindowOptions options;
        options.rect = {100, 100, 400, 300};
        options.visible = true;
        ASSERT_NE(viewer_window_.Create(0, "ImageWnd", options), 0u);
        viewer_.window = viewer_window_.GetHWND();
        const win::Hwnd layer = dialog_.Create(viewer_window_, "ImageDialog", "ImageDialog");
        ASSERT_NE(layer, 0u);
        win::MoveWindow(layer, {50, 50, 300, 200});
        ui::testing::ProcessEvents();
    }
    void TearDown() override {
        dialog_.Destroy();
        viewer_window_.Destroy();
        UiTest::TearDown();
    }

    crest::harness::TempDir dir_;
    ViewerWindow viewer_window_{dir_.path()};
    RecordingViewer viewer_;
    CImageDialog dialog_{viewer_};
};

TEST_F(ImageDialogTest, TwoFingersMovingApartZoomIn) {
    using P = ui::TouchPoint;
    ui::testing::Touch(dialog_, ui::TouchEventInfo::kBegin,
                       {{1, {100, 100}, P::kPressed}, {2, {200, 100}, P::kPressed}});
    ui::testing::Touch(dialog_, ui::TouchEventInfo::kUpdate,
                       {{1, {50, 100}, P::kMoved}, {2, {300, 100}, P::kMoved}});
    EXPECT_EQ(viewer_.calls, (std::vector<std::string>{"ZoomIn(0.2)"}));
    // Each update measures from the last one: 10 pixels more is the small step.
    ui::testing::Touch(dialog_, ui::TouchEventInfo::kUpdate,
                       {{1, {45, 100}, P::kMoved}, {2, {305, 100}, P::kMoved}});
    EXPECT_NEAR(viewer_.zoom, 1.1, 1e-9);
}

TEST_F(ImageDialogTest, ADragMovesTheViewerAndAReleaseOutsideEndsItByTheTimer) {
    // The pointer stands over the layer while it drags, so the drag timer
    // keeps the drag however late the move is served.
    QCursor::setPos(300, 250);
    ui::testing::ProcessEvents();
    ASSERT_TRUE(dialog_.IsCursorOver());
    ASSERT_TRUE(ui::testing::PostMouse(dialog_.GetHWND(), ui::MouseAction::kDown,
                                       ui::MouseButton::kLeft, {10, 10}));
    ui::testing::ProcessEvents();
    ASSERT_TRUE(dialog_.Logic().IsDragging());
    EXPECT_TRUE(ui::testing::PostMouse(dialog_.GetHWND(), ui::MouseAction::kMove,
                                       ui::MouseButton::kNone, {30, 25}));
    ui::testing::ProcessEvents();
    const win::Rect moved = win::GetWindowInfo(viewer_window_.GetHWND())->rect;
    EXPECT_EQ(moved.x, 120);
    EXPECT_EQ(moved.y, 115);
    ASSERT_TRUE(dialog_.Logic().IsDragging());
    // The button goes up elsewhere: the layer hears nothing, and its timer
    // finds the pointer away from it.
    QCursor::setPos(5, 5);
    EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return !dialog_.Logic().IsDragging(); }));
}

}  // namespace
}  // namespace lectern
