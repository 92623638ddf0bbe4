// The region capture dialog as a user drives it over a frozen screen: the
// region chosen with the mouse goes to the clipboard on OK and from there
// onto the board; Enter does nothing and Escape twice cancels.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "../../board/window/recording_parent.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/tools/screen_spy_dlg.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/screen_source.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

// A screen whose every pixel tells where it is.
QImage TestScreen() {
    QImage img(1920, 1080, QImage::Format_RGB32);
    // The colours repeat after 256 pixels, so (300, 200) has red 44 and green 200.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    return img;
}

void Mouse(CScreenSpyDlg& w, ui::MouseAction action, ui::MouseButton button, QPoint pt,
           unsigned held) {
    ui::MouseInput e;
    e.action = action;
    e.button = button;
    e.pos = pt;
    // These are the buttons held once the event has happened: a press includes its own button and
    // a release no longer does.
    e.buttons = held;
    w.InputMouse(e);
}

void DragOut(CScreenSpyDlg& w, QPoint from, QPoint to) {
    const unsigned left = ui::ButtonBit(ui::MouseButton::kLeft);
    Mouse(w, ui::MouseAction::kDown, ui::MouseButton::kLeft, from, left);
    // A move names no button of its own; the held mask is what makes it a drag.
    Mouse(w, ui::MouseAction::kMove, ui::MouseButton::kNone, (from + to) / 2, left);
    Mouse(w, ui::MouseAction::kMove, ui::MouseButton::kNone, to, left);
    Mouse(w, ui::MouseAction::kUp, ui::MouseButton::kLeft, to, 0);
}

class ScreenSpyDlgTest : public harness::UiTest {
  protected:
    void SetUp() override {
        harness::UiTest::SetUp();
        gfx::SetScreenSource([this] { return screen; });
        // The clipboard is shared by the whole process. Without clearing it, a picture left by one
        // test would spoil the check for an empty clipboard in another.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // The screen source captures the fixture, so it is removed while the fixture is still
        // alive.
        gfx::SetScreenSource({});
        harness::UiTest::TearDown();
    }
    QImage screen = TestScreen();
};

TEST_F(ScreenSpyDlgTest, OkPutsTheRegionOnTheClipboardAndAPasteOnTheBoard) {
    // The steps are registered before Run, because Run returns only when the dialog has ended.
    harness::WhenShown<CScreenSpyDlg>(kScreenSpyTitle, [](CScreenSpyDlg& w) {
        // Dragged from the bottom right to the top left, which still gives the region from (300,
        // 200) to (500, 400).
        DragOut(w, {500, 400}, {300, 200});
        drive::PressKey(w, Qt::Key_Return);  // Enter does nothing
        EXPECT_TRUE(w.IsVisible());
        EXPECT_TRUE(drive::SaveGrab(w, std::string(std::getenv("TMPDIR")) + "/screen_spy.png"));
        const QImage shown = drive::Grab(w);
        // Outside the region darkened, inside as the screen was.
        EXPECT_EQ(shown.pixel(400, 300) & 0xFFFFFF, qRgb(400 % 256, 300 % 256, 90) & 0xFFFFFFu);
        // The screen has red 100 at this point, so a smaller value shows the darkening.
        EXPECT_LT(qRed(shown.pixel(100, 700)), 100 % 256);
        // For this region the OK button spans x 398 to 449 and y 402 to 428, so the click lands on
        // it.
        drive::ClickAt(w, QPoint(420, 412));
    });
    EXPECT_EQ(CScreenSpyDlg::Run(0), CScreenSpyDlg::kSpyOk);
    const QImage region = QGuiApplication::clipboard()->image();
    ASSERT_EQ(region.size(), QSize(200, 200));
    EXPECT_EQ(region.pixel(0, 0) & 0xFFFFFF, qRgb(300 % 256, 200 % 256, 90) & 0xFFFFFFu);

    // The control's ScreenSpy pastes it at (0, 0) of the board.
    harness::TempDir data("spyboard");
    testing::RecordingParent parent;
    const win::Hwnd h = ui::Open<PaintDlg>(PaintDlg::Spec(parent.hwnd()), Rect{0, 0, 800, 560},
                                           BoardFolders{data.path(), proc::ProgramFolder()});
    PaintDlg* dlg = ui::FromHandle<PaintDlg>(h);
    ASSERT_NE(dlg, nullptr);
    drive::ProcessEvents();
    dlg->Board().PasteFromClipboard({0, 0});
    drive::ProcessEvents();
    auto* image = dynamic_cast<CImageEntity*>(dlg->Board().Drawing().At(1));
    ASSERT_NE(image, nullptr);
    // Pasted at the origin, the far corner equals the size of the region, which shows that it was
    // not scaled.
    EXPECT_EQ(image->m_pt2, (Point{200, 200}));
    // Board pixel (100, 100) comes from screen pixel (400, 300), so red is 400 - 256 = 144 and
    // green 300 - 256 = 44, within a tolerance of 6.
    const QRgb got = drive::Grab(*dlg).pixel(100, 100);
    EXPECT_NEAR(qRed(got), (300 + 100) % 256, 6);
    EXPECT_NEAR(qGreen(got), (200 + 100) % 256, 6);
    EXPECT_EQ(parent.Ids().back(), UM_IMAGE_PASTED);
    // The board is destroyed while its parent and data folder still exist; both are locals that go
    // at the end of the test.
    dlg->Destroy();
}

TEST_F(ScreenSpyDlgTest, EscapeTwiceEndsWithCancelAndLeavesTheClipboard) {
    harness::WhenShown<CScreenSpyDlg>(kScreenSpyTitle, [](CScreenSpyDlg& w) {
        DragOut(w, {100, 100}, {300, 300});
        drive::PressKey(w, Qt::Key_Escape);
        // The first Escape drops the region and leaves the dialog open. With no region left, the
        // second one ends it.
        EXPECT_FALSE(w.Selection().m_bHasSel);
        EXPECT_TRUE(w.IsVisible());
        drive::PressKey(w, Qt::Key_Escape);
    });
    EXPECT_EQ(CScreenSpyDlg::Run(0), CScreenSpyDlg::kSpyCancel);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

}  // namespace
}  // namespace crest::ink
