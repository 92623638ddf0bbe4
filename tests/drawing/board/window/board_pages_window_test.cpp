// The board window's page strip: pictures opened by a posted UM_OPEN_PICTURES,
// the bitmap bars over its edges, the wheel scrolling and zooming, and the
// plain scroll bars of a large background moving its content.

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>

#include "board_window_fixture.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/tools/x_scroll_bar.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

class BoardPagesWindowTest : public testing::BoardWindowTest {
  protected:
    std::string Picture(const std::string& name, int w, int h, QColor c) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        QPainter(&img).fillRect(20, 20, 60, 60, Qt::black);
        const std::string path = data.File(name);
        EXPECT_TRUE(gfx::SaveImageFile(img, path));
        return path;
    }
};

TEST_F(BoardPagesWindowTest, PicturesOpenAsPagesAndTheWheelScrollsThem) {
    PaintDlg* dlg = OpenBoard();
    ASSERT_NE(dlg, nullptr);
    const std::string list = Picture("a.png", 700, 500, QColor(200, 60, 60)) + "|" +
                             Picture("b.png", 700, 500, QColor(60, 160, 60));
    ASSERT_TRUE(win::PostMessage(dlg->GetHWND(), UM_OPEN_PICTURES, 1, 0,
                                 win::MakePayload<std::string>(list)));
    drive::ProcessEvents();
    PaintBoard& board = dlg->Board();
    ASSERT_EQ(board.m_pageList.size(), 2u);
    EXPECT_EQ(board.m_nContentHeight, 1010);
    CXScrollBar* v = dlg->PageScrollBar(true);
    EXPECT_TRUE(v->IsVisible());
    EXPECT_EQ(v->geometry(), QRect(789, 0, 11, 560));
    EXPECT_FALSE(dlg->PageScrollBar(false)->IsVisible());
    QImage shown = drive::Grab(*dlg);
    EXPECT_EQ(shown.pixel(400, 200) & 0xFFFFFF, qRgb(200, 60, 60) & 0xFFFFFFu);
    // Under the bar the window is opaque, so the bar takes its clicks.
    EXPECT_FALSE(dlg->IsClickThrough(QPoint(794, 300)));
    dlg->Widget()->grab().save(
        QString::fromStdString(std::string(std::getenv("TMPDIR")) + "/board_pages.png"));

    // Three notches down, a line of 50 px each, through the bar and its
    // scroll message.
    for (int i = 0; i < 3; ++i) drive::Wheel(*dlg, QPoint(400, 300), -1);
    drive::ProcessEvents();
    EXPECT_EQ(board.m_nScrollY, 150);
    EXPECT_EQ(v->GetScrollPos(), 150);
    shown = drive::Grab(*dlg);
    // The band under the first page is now at window y 350.
    EXPECT_EQ(shown.pixel(400, 352) & 0xFFFFFF, qRgb(203, 207, 212) & 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(400, 400) & 0xFFFFFF, qRgb(60, 160, 60) & 0xFFFFFFu);
    // With Ctrl it zooms.
    drive::Wheel(*dlg, QPoint(400, 300), 1);
    EXPECT_EQ(board.m_nScrollY, 100);
    ui::MouseInput zoom;
    zoom.action = ui::MouseAction::kWheel;
    zoom.pos = QPoint(400, 300);
    zoom.modifiers = ui::kModControl;
    zoom.wheelDelta = 120;
    dlg->InputMouse(zoom);
    drive::ProcessEvents();
    EXPECT_FLOAT_EQ(board.m_fZoom, 1.1f);

    // A new size: the canvas and the bar follow the client.
    win::MoveWindow(dlg->GetHWND(), {0, 0, 640, 480});
    drive::ProcessEvents();
    EXPECT_EQ(board.m_nCanvasWidth, 629);
    EXPECT_EQ(v->geometry(), QRect(629, 0, 11, 480));
    EXPECT_TRUE(dlg->PageScrollBar(false)->IsVisible());  // 770 wide pages now
    dlg->Destroy();
}

TEST_F(BoardPagesWindowTest, PlainScrollBarsMoveALargeBackground) {
    PaintDlg* dlg = OpenBoard();
    ASSERT_NE(dlg, nullptr);
    PaintBoard& board = dlg->Board();
    // The session sizes them for a background larger than the window.
    board.SetStandardScroll(true, {0, 40, 10, 0});
    QScrollBar* bar = dlg->PlainScrollBar(true);
    drive::ProcessEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 40);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    drive::ProcessEvents();
    EXPECT_EQ(bar->value(), 5);
    EXPECT_EQ(board.m_nScrollY, 50);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar->value(), 4);
    EXPECT_EQ(board.m_nScrollY, 40);
    board.SetStandardScroll(true, {0, 0, 0, 0});
    drive::ProcessEvents();
    EXPECT_FALSE(bar->isVisible());
    dlg->Destroy();
}

}  // namespace
}  // namespace crest::ink
