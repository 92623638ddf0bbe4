/*
 * Checks the on-screen ruler, which can be dragged about and turned around its top-left corner.
 * The model tests press, move and release on RulerModel and watch its unturned rectangle, its
 * angle and the two buttons that ride along. The window tests do the same through CRulerMainWnd,
 * look at the drawn pixels, and run the modal loop from opening to closing. What a press hits
 * decides what the following moves do, so each drag begins with a press at a chosen spot.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>

#include "kitbag/tools/open_tools.h"
#include "kitbag/tools/ruler_main_wnd.h"
#include "platform/ui/test_driver.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "tools_app.h"

namespace kitbag::tools {
namespace {

namespace t = crest::ui::testing;

Point Mid(const Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

// Drags the cursor a quarter circle about the centre, starting at `from`.
void QuarterTurn(RulerModel& m, Point from, int sign) {
    // Goes in 18 steps of 5 degrees, because the model adds up the turn from one cursor point to
    // the next. Each point is computed from the start, so pixel rounding doesn't pile up. A sign
    // of +1 is clockwise.
    for (int deg = 5; deg <= 90; deg += 5) m.Move(TurnPoint(from, m.Centre(), sign * deg));
}

TEST(RulerModel, StartsCentredWithItsButtonsOnIt) {
    RulerModel m(1920, 1080);
    m.Init();
    // The 770 x 120 ruler is centred: (1920 - 770) / 2 = 575 and (1080 - 120) / 2 = 480.
    EXPECT_EQ(m.RulerRect(), (Box{575, 480, 1345, 600}));
    EXPECT_EQ(m.Centre(), (Point{575, 480}));
    EXPECT_EQ(m.RotateButton(), (Box{1202, 542, 1248, 588}));
    EXPECT_EQ(m.CloseButton(), (Box{1262, 542, 1308, 588}));
}

TEST(RulerModel, APressOnTheRotateButtonTurnsInsteadOfMoving) {
    RulerModel m(1920, 1080);
    m.Init();
    const Point grip = Mid(m.RotateButton());
    m.Press(grip);
    EXPECT_TRUE(m.IsRotating());
    EXPECT_EQ(m.DragState(), RulerModel::Drag::kNone);

    QuarterTurn(m, grip, +1);
    EXPECT_NEAR(m.Angle(), 90, 1);  // clockwise, as the cursor went
    // The rectangle describes the ruler before turning; the angle is kept apart from it.
    EXPECT_EQ(m.RulerRect(), (Box{575, 480, 1345, 600}));
    // The buttons ride along but stay upright squares.
    const Point turned = TurnPoint({1225, 565}, m.Centre(), m.Angle());
    EXPECT_EQ(m.RotateButton(), SquareAround(turned, 46));
    m.Release(grip);
    EXPECT_FALSE(m.IsRotating());

    // Where the unturned ruler lay but the turned one does not: no move.
    m.Press({1000, 540});
    EXPECT_EQ(m.DragState(), RulerModel::Drag::kNone);
    m.Release({1000, 540});
    // On the turned ruler, hanging below its corner: a move.
    m.Press({520, 800});
    // Seen from the corner the press is at -55,320. Turned back by 90 degrees that is 320,55,
    // inside 770 x 120. The earlier press at 1000,540 turns back to 60,-425, which is outside.
    EXPECT_EQ(m.DragState(), RulerModel::Drag::kMoving);
}

TEST(RulerModel, TurningBackCounterClockwiseUndoesTheTurn) {
    RulerModel m(1920, 1080);
    m.Init();
    const Point grip = Mid(m.RotateButton());
    m.Press(grip);
    QuarterTurn(m, grip, -1);
    EXPECT_NEAR(m.Angle(), -90, 1);
}

TEST(RulerModel, DragsStopWithFivePixelsOnTheScreen) {
    struct Case {
        Point to;
        Box expected;
    };
    // At the left the right edge stops at 5, so the left one is 5 - 770. At the right the left
    // edge stops at 1920 - 5 = 1915; top and bottom work alike. The last case is free of the
    // limits and moves by 40,20.
    const Case cases[] = {
        {{-3000, 540}, {5 - 770, 480, 5, 600}},      {{960, -3000}, {575, 5 - 120, 1345, 5}},
        {{5000, 540}, {1915, 480, 1915 + 770, 600}}, {{960, 5000}, {575, 1075, 1345, 1075 + 120}},
        {{1000, 560}, {615, 500, 1385, 620}},
    };
    for (const Case& c : cases) {
        RulerModel m(1920, 1080);
        m.Init();
        m.Press({960, 540});
        EXPECT_EQ(m.DragState(), RulerModel::Drag::kMoving);
        m.Move(c.to);
        EXPECT_EQ(m.RulerRect(), c.expected) << c.to.x << "," << c.to.y;
        EXPECT_EQ(m.Centre(), (Point{c.expected.left, c.expected.top}));
        m.Release(c.to);
    }
}

TEST(RulerModel, ACursorOnTheCornerLeavesTheAngleAlone) {
    RulerModel m(1920, 1080);
    m.Init();
    m.Press(Mid(m.RotateButton()));
    m.Move(m.Centre());  // onto the pivot
    // Becomes the new reference point without turning the ruler.
    m.Move({700, 700});  // and off it again
    EXPECT_FALSE(std::isnan(m.Angle()));
    EXPECT_EQ(m.Angle(), 0);
    // Turning starts again from the last point off the centre.
    m.Move({575, 700});
    // From 125,220 off the corner to straight below it is a clockwise turn of about 29.6 degrees.
    EXPECT_NEAR(m.Angle(), std::atan2(125.0, 220.0) * 180 / M_PI, 0.01);
}

TEST(RulerModel, APressOnTheCloseButtonCloses) {
    RulerModel m(1920, 1080);
    m.Init();
    // The model just reports that closing was asked for; acting on it is left to the caller.
    EXPECT_TRUE(m.Press(Mid(m.CloseButton())).close);
    EXPECT_FALSE(m.Press({960, 540}).close);
}

class RulerWindow : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
};

TEST_F(RulerWindow, PlacesTheRulerAndFollowsTheMouse) {
    CRulerMainWnd w;
    ASSERT_TRUE(test::OpenShown(w, kRulerWindowName));
    EXPECT_EQ(crest::win::FindWindow(kRulerWindowName, kRulerWindowName), w.GetHWND());
    EXPECT_TRUE(ToolWindowExists(kRulerWindowName));
    ASSERT_NE(w.Ruler(), nullptr);
    EXPECT_EQ(w.PlaceOf("ruler"), (Box{575, 480, 1345, 600}));
    EXPECT_EQ(w.PlaceOf("btn_close"), (Box{1262, 542, 1308, 588}));

    test::Drag(w, {700, 500}, {600, 400}, 4);
    EXPECT_EQ(w.PlaceOf("ruler"), (Box{475, 380, 1245, 500}));
    // The point to turn about has to travel with the ruler, or the next turn would swing around
    // the old corner.
    EXPECT_EQ(w.Ruler()->CentreX(), 475);

    const Box rotate = w.PlaceOf("btn_rotating");
    const Point grip = Mid(rotate);
    w.InputMouse(crest::ui::ControlEvent::kMouseDown, {grip.x, grip.y});
    const Point to = TurnPoint(grip, {475, 380}, 30);
    w.InputMouse(crest::ui::ControlEvent::kMouseMove, {to.x, to.y});
    w.InputMouse(crest::ui::ControlEvent::kMouseUp, {to.x, to.y});
    EXPECT_NEAR(w.Ruler()->Angle(), 30, 0.5);
    EXPECT_EQ(w.PlaceOf("ruler"), (Box{475, 380, 1245, 500}));  // turned, not moved
    EXPECT_NE(w.PlaceOf("btn_rotating"), rotate);

    // The turned picture is drawn beyond the control's own rectangle.
    const QImage shot = t::Grab(w);
    // A point on the unturned ruler, carried along by the turn, ends near y = 544, below the
    // rectangle's bottom at 500. The pixel at 1200,420 is the reverse: inside the rectangle, but
    // no longer under the ruler.
    const Point below = TurnPoint({700, 440}, {475, 380}, 30);
    EXPECT_GT(qAlpha(shot.pixel(below.x, below.y)), 100);
    EXPECT_LT(qAlpha(shot.pixel(1200, 420)), 10);

    // Enter and Space are swallowed; the window stays.
    t::PressKey(w, Qt::Key_Return);
    t::PressKey(w, Qt::Key_Space);
    t::ProcessEvents();
    EXPECT_NE(w.GetHWND(), 0u);
}

TEST_F(RulerWindow, EscapeAndTheCloseButtonEndTheModalLoop) {
    for (const bool byKey : {true, false}) {
        // Closing clears the window handle, so each way of closing gets a window of its own.
        CRulerMainWnd w;
        ASSERT_TRUE(test::OpenShown(w, kRulerWindowName));
        QTimer::singleShot(0, [&w, byKey] {
            if (byKey)
                t::PressKey(w, Qt::Key_Escape);
            else
                EXPECT_TRUE(t::Click(w, "btn_close"));
        });
        EXPECT_EQ(w.ShowModal(), 1);
        EXPECT_EQ(w.GetHWND(), 0u);
    }
}

TEST_F(RulerWindow, OpenRulerRunsModallyAndRefusesASecondCopy) {
    // Runs inside the modal loop of the outer OpenRuler call. The inner call must return 0 at
    // once, and the posted close message then lets the outer call return 1.
    QTimer::singleShot(0, [] {
        // While the ruler runs, a second one is refused.
        EXPECT_EQ(OpenRuler(), 0);
        const crest::win::Hwnd h = crest::win::FindWindow(kRulerWindowName, kRulerWindowName);
        ASSERT_NE(h, 0u);
        crest::win::PostMessage(h, crest::win::kWmClose);
    });
    EXPECT_EQ(OpenRuler(), 1);
    EXPECT_FALSE(ToolWindowExists(kRulerWindowName));
}

}  // namespace
}  // namespace kitbag::tools
