// The bitmap scroll bar as a widget: its owner hears one SB_THUMBTRACK per
// track click or drag step and SB_LINEUP / SB_LINEDOWN per line, the hand
// shows over the thumb, and an empty range paints.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <cstdlib>
#include <vector>

#include "drawing/board/board_messages.h"
#include "drawing/control/tools/x_scroll_bar.h"
#include "harness/ui_test.h"
#include "platform/win/message_window.h"

namespace crest::ink {
namespace {

// Drives a real CXScrollBar with synthetic mouse events and line steps and compares what its owner
// window receives. SetUp makes a vertical bar 700 px long with the range 0 to 1000, and the
// owner's handler unpacks each scroll message into got, which the tests read without running an
// event loop. The members are destroyed in reverse order: the bar before the window it reports to,
// that window before the list its handler fills.
class XScrollBarTest : public harness::UiTest {
  protected:
    void SetUp() override {
        harness::UiTest::SetUp();
        bar = std::make_unique<CXScrollBar>(true, owner.hwnd());
        bar->Place({0, 0, 11, 700});
        bar->SetScrollRange(0, 1000, true);
        // The thumb takes the visible share of the track, 700 * 400 / 1400 = 200 px, which leaves
        // 500 px of travel for 1000 positions.
        bar->UpdateThumb(400, 1400);
        bar->show();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), bar->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(bar.get(), &e);
    }
    struct Got {
        win::MessageId id;
        int code, pos;
    };
    std::vector<Got> got;
    win::MessageWindow owner{win::WindowSpec::Of("BarOwner", "BarOwner"), [this](win::Message& m) {
                                 if (m.id == kWmVScroll || m.id == kWmHScroll)
                                     got.push_back({m.id, static_cast<int>(m.wparam & 0xFFFF),
                                                    static_cast<int>(m.wparam >> 16)});
                                 return win::DefWindowProc(m);
                             }};
    std::unique_ptr<CXScrollBar> bar;
};

TEST_F(XScrollBarTest, ATrackClickSendsOneThumbTrackWithItsPosition) {
    EXPECT_EQ(bar->Model().ThumbLength(), 200);
    // The thumb centres on the click: 450 less half of its 200 px puts its start at 350, and 350 *
    // 1000 / 500 = 700.
    Mouse(QEvent::MouseButtonPress, {5, 450}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 450}, Qt::NoButton);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, kWmVScroll);
    EXPECT_EQ(got[0].code, kSbThumbTrack);
    EXPECT_EQ(got[0].pos, 700);  // the thumb from 350 of the free 500
    EXPECT_EQ(bar->GetScrollPos(), 700);
    EXPECT_EQ(bar->Model().ThumbStart(), 350);
}

TEST_F(XScrollBarTest, DraggingTheThumbTracksEachStep) {
    Mouse(QEvent::MouseMove, {5, 100}, Qt::NoButton);
    EXPECT_TRUE(bar->ThumbHot());
    EXPECT_EQ(bar->cursor().shape(), Qt::PointingHandCursor);
    Mouse(QEvent::MouseButtonPress, {5, 100}, Qt::LeftButton);
    EXPECT_TRUE(got.empty());  // a press on the thumb sends nothing
    // The press took the thumb 100 px below its start and the drag keeps that offset: at 200 the
    // start is 100, so position 200. At 700 the start would be 600, past the free 500, and the
    // position stops at 1000.
    Mouse(QEvent::MouseMove, {5, 200}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {5, 700}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {5, 700}, Qt::NoButton);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].pos, 200);
    EXPECT_EQ(got[1].pos, 1000);
    // Away from the thumb the hand goes.
    Mouse(QEvent::MouseMove, {5, 50}, Qt::NoButton);
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(XScrollBarTest, LineStepsTellTheOwnerAndAnEmptyRangePaints) {
    ASSERT_TRUE(bar->SetStep(50));
    bar->SetScrollPos(980, true);
    // 980 + 50 passes the end, so the step stops at 1000, and the line up counts from there to
    // 950.
    bar->LineDown();
    bar->LineUp();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, kSbLineDown);
    EXPECT_EQ(got[0].pos, 1000);
    EXPECT_EQ(got[1].code, kSbLineUp);
    EXPECT_EQ(got[1].pos, 950);
    const QImage shown = bar->grab().toImage();
    shown.save(QString::fromStdString(std::string(std::getenv("TMPDIR")) + "/x_scroll_bar.png"));
    EXPECT_EQ(shown.size(), QSize(11, 700));

    // Neither range nor content is left to divide by, and the thumb must stay at the start
    // although position 5 is asked for.
    bar->SetScrollRange(0, 0, true);
    bar->UpdateThumb(0, 0);
    bar->SetScrollPos(5, true);
    EXPECT_FALSE(bar->grab().isNull());
    EXPECT_EQ(bar->Model().ThumbStart(), 0);
}

}  // namespace
}  // namespace crest::ink
