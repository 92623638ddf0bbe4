/*
 * Checks the on-screen protractor: two arms that can be pulled around a pivot, a button that turns
 * the whole figure, and a label that shows the resulting angle. The model tests send cursor points
 * to ProtractorModel and compare angles, rectangles, label text and colour. The window test
 * repeats one measurement through CProtratorMain to see that the controls take over what the model
 * computes. Two senses of rotation meet here: arm angles count counterclockwise from the right end
 * of the baseline, while the figure's rotation counts clockwise.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cmath>

#include "kitbag/tools/protractor_main_wnd.h"
#include "platform/ui/test_driver.h"
#include "tools_app.h"

namespace kitbag::tools {
namespace {

namespace t = crest::ui::testing;

Point Mid(const Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

// A point `radius` from the pivot at `degrees` above the baseline, counted
// from the right, on an unturned protractor.
Point OnArc(const ProtractorModel& m, double degrees, double radius = 200) {
    // Screen y grows downwards, so the sine is subtracted. For 30 degrees and radius 200 the point
    // lies 173 right of the pivot and 100 above it.
    const double r = degrees * M_PI / 180;
    return {m.Pivot().x + static_cast<int>(std::lround(radius * std::cos(r))),
            m.Pivot().y - static_cast<int>(std::lround(radius * std::sin(r)))};
}

// A whole drag. The release repeats the last point, so it adds no movement of its own.
void Pull(ProtractorModel& m, Point from, Point to) {
    m.Press(from);
    m.Move(to);
    m.Release(to);
}

TEST(ProtractorModel, StartsCentredWithBothArmsOnTheBaseline) {
    ProtractorModel m(1920, 1080);
    m.Init();
    // The 534 x 268 picture is centred: (1920 - 534) / 2 = 693 and (1080 - 268) / 2 = 406. The
    // pivot sits on its bottom edge at 693 + 267 = 960.
    EXPECT_EQ(m.ProtractorRect(), (Box{693, 406, 1227, 674}));
    EXPECT_EQ(m.Pivot(), (Point{960, 674}));
    EXPECT_EQ(m.ArmEnd(1), (Point{1300, 674}));
    EXPECT_EQ(m.ArmEnd(2), m.ArmEnd(1));
    EXPECT_EQ(m.Handle(1), (Box{1287, 661, 1313, 687}));
    EXPECT_EQ(m.LineRect(), (Box{960, 673, 1300, 675}));
    // Anchors left of and above the pivot come out one pixel nearer to it:
    // -132.5 cut toward zero is -132.
    EXPECT_EQ(m.RotateButton(), SquareAround({828, 644}, 46));
    EXPECT_EQ(m.CloseButton(), SquareAround({1093, 644}, 46));
    EXPECT_EQ(m.LabelRect(), (Box{900, 615, 1020, 675}));
}

TEST(ProtractorModel, ArmsAtThirtyAndHundredTwentyReadNinetyInBlue) {
    ProtractorModel m(1920, 1080);
    m.Init();
    // Both handles lie on each other: the first press takes arm 1.
    Pull(m, Mid(m.Handle(1)), OnArc(m, 30));
    // Rounded to pixels, the target lies at about 30.03 degrees, so the exact comparison holds
    // only if the model gives whole degrees.
    EXPECT_EQ(m.ArmAngle(1), 30);
    EXPECT_EQ(m.ArmAngle(2), 0);
    Pull(m, Mid(m.Handle(2)), OnArc(m, 120));
    EXPECT_EQ(m.ArmAngle(1), 30);
    EXPECT_EQ(m.ArmAngle(2), 120);
    EXPECT_EQ(m.LabelText(), "90°");
    EXPECT_EQ(m.LabelColour(), 0xFF0084CDu);
    // TurnPoint turns clockwise for positive angles, so an arm at 120 degrees is its rest position
    // turned by -120.
    EXPECT_EQ(m.ArmEnd(2), TurnPoint({1300, 674}, m.Pivot(), -120));
    EXPECT_FLOAT_EQ(m.LineAngle(2), -120);
}

TEST(ProtractorModel, BelowTheBaselineAnArmLiesOnIt) {
    struct Case {
        Point to;
        float angle;
    };
    // Right of the perpendicular through the pivot: 0; left of it: 180.
    const Case cases[] = {{{1100, 800}, 0}, {{961, 700}, 0}, {{800, 800}, 180}, {{959, 1000}, 180}};
    for (const Case& c : cases) {
        ProtractorModel m(1920, 1080);
        m.Init();
        // Raises the arm first, so that a result of 0 comes from the second pull and not from the
        // starting position.
        Pull(m, Mid(m.Handle(1)), OnArc(m, 60));
        Pull(m, Mid(m.Handle(1)), c.to);
        EXPECT_EQ(m.ArmAngle(1), c.angle) << c.to.x << "," << c.to.y;
    }
}

TEST(ProtractorModel, AHandleGrabsUpToNinePixelsOutsideItsSquare) {
    struct Case {
        Point press;
        bool grabs;
    };
    // The handle's square is 1287..1313 x 661..687.
    const Case cases[] = {{{1313 + 9, 674}, true}, {{1313 + 10, 674}, false},
                          {{1287 - 9, 674}, true}, {{1287 - 10, 674}, false},
                          {{1300, 661 - 9}, true}, {{1300, 661 - 10}, false},
                          {{1300, 687 + 9}, true}, {{1300, 687 + 10}, false}};
    for (const Case& c : cases) {
        ProtractorModel m(1920, 1080);
        m.Init();
        m.Press(c.press);
        EXPECT_EQ(m.IsPulling(1), c.grabs) << c.press.x << "," << c.press.y;
        // Both handles cover the same square at the start, yet one press must not take hold of
        // both arms.
        EXPECT_FALSE(m.IsPulling(2));
    }
}

TEST(ProtractorModel, ShownRotationIsReversedAndWithinHalfATurn) {
    // The sign is flipped, whole turns are dropped and halves round away from zero. 190 becomes
    // -190 and then 170; 540 is 180 after one full turn and shows as -180, so a half turn keeps
    // its flipped sign.
    const std::pair<float, int> cases[] = {{0, 0},     {10, -10},    {-10, 10},   {0.4f, 0},
                                           {0.5f, -1}, {-0.5f, 1},   {180, -180}, {-180, 180},
                                           {190, 170}, {-190, -170}, {359.6f, 0}, {540, -180}};
    for (const auto& [rotation, shown] : cases)
        EXPECT_EQ(ProtractorModel::ShowRotation(rotation), shown) << rotation;
}

TEST(ProtractorModel, TurningClockwiseShowsANegativeTurnAndBackToZeroIsExact) {
    ProtractorModel m(1920, 1080);
    m.Init();
    const Point grip = Mid(m.RotateButton());
    m.Press(grip);
    ASSERT_TRUE(m.IsRotating());
    const Point turned = TurnPoint(grip, m.Pivot(), 10);
    m.Move(turned);
    EXPECT_FLOAT_EQ(m.Rotation(), 10);
    EXPECT_EQ(m.LabelText(), "-10°");
    EXPECT_EQ(m.LabelColour(), 0xFF666666u);
    // The turned centre is worked out from 827,643, one pixel left of and above the 828,644 that
    // the button has unturned.
    EXPECT_EQ(m.RotateButton(), SquareAround(TurnPoint({827, 643}, m.Pivot(), 10), 46));
    m.Move(TurnPoint(grip, m.Pivot(), 3));
    // Compared exactly below: going out and back in several moves must leave no floating-point
    // remainder, or the label might not return to a clean zero.
    m.Move(grip);
    EXPECT_EQ(m.Rotation(), 0.0f);
    EXPECT_EQ(m.LabelText(), "0°");
    // After the release the label shows the arms' angle again.
    m.Release(grip);
    EXPECT_EQ(m.LabelText(), "0°");
    // Both arms rest at 0, so the text alone can't tell the two displays apart. Blue marks the
    // arms' angle, grey the turn.
    EXPECT_EQ(m.LabelColour(), 0xFF0084CDu);
}

TEST(ProtractorModel, TheArmsTurnWithTheProtractor) {
    ProtractorModel m(1920, 1080);
    m.Init();
    Pull(m, Mid(m.Handle(1)), OnArc(m, 45));
    const Point grip = Mid(m.RotateButton());
    m.Press(grip);
    m.Move(TurnPoint(grip, m.Pivot(), 20));
    m.Release(grip);
    EXPECT_FLOAT_EQ(m.Rotation(), 20);
    // The clockwise turn of 20 and the arm's counterclockwise 45 add up to -25. The label still
    // reads 45, since it measures between the arms.
    EXPECT_EQ(m.ArmEnd(1), TurnPoint({1300, 674}, m.Pivot(), 20 - 45));
    EXPECT_FLOAT_EQ(m.LineAngle(1), -25);
    EXPECT_EQ(m.LabelText(), "45°");
}

TEST(ProtractorModel, ACursorOnThePivotLeavesArmsAndTurnAlone) {
    ProtractorModel m(1920, 1080);
    m.Init();
    Pull(m, Mid(m.Handle(1)), OnArc(m, 70));
    const Point end = m.ArmEnd(1);
    // The pivot has no direction to offer, so the arm must keep its last angle.
    Pull(m, Mid(m.Handle(1)), m.Pivot());
    EXPECT_EQ(m.ArmAngle(1), 70);
    EXPECT_EQ(m.ArmEnd(1), end);
    EXPECT_EQ(m.LabelText(), "70°");

    const Point grip = Mid(m.RotateButton());
    m.Press(grip);
    m.Move(m.Pivot());
    // The first point after the pivot has no earlier direction to compare with, so it must not
    // turn anything.
    m.Move({700, 500});
    EXPECT_FALSE(std::isnan(m.Rotation()));
    EXPECT_EQ(m.Rotation(), 0);
}

TEST(ProtractorModel, DragsKeepTheBaselineOnTheScreen) {
    struct Case {
        Point to;
        Box expected;
    };
    // Upwards the box stops with half its 268 pixels hidden, which leaves the baseline at 134.
    // Sideways the pivot ends at -237 + 267 = 30 on the left and 1622 + 267 = 1889 on the right.
    const Case cases[] = {
        {{960, 3000}, {693, 1080 - 268, 1227, 1080}},
        {{960, -3000}, {693, -134, 1227, 134}},
        {{-3000, 540}, {-237, 406, 298, 674}},
        {{5000, 540}, {1920 + 237 - 535, 406, 1920 + 237, 674}},
    };
    for (const Case& c : cases) {
        ProtractorModel m(1920, 1080);
        m.Init();
        m.Press({960, 540});
        ASSERT_EQ(m.DragState(), ProtractorModel::Drag::kMoving);
        m.Move(c.to);
        EXPECT_EQ(m.ProtractorRect(), c.expected) << c.to.x << "," << c.to.y;
        EXPECT_EQ(m.Pivot(), (Point{c.expected.left + 267, c.expected.bottom}));
    }
}

class ProtractorWindow : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
};

TEST_F(ProtractorWindow, PullingTheArmsShowsTheAngleOnTheLabel) {
    CProtratorMain w;
    ASSERT_TRUE(test::OpenShown(w, kProtractorWindowName));
    EXPECT_EQ(w.PlaceOf("protrator"), (Box{693, 406, 1227, 674}));
    EXPECT_EQ(w.PlaceOf("btn_pull_1"), (Box{1287, 661, 1313, 687}));
    const Point a = OnArc(w.Model(), 30);
    test::Drag(w, {1300, 674}, {a.x, a.y}, 3);
    const Point b = OnArc(w.Model(), 120);
    // Starts from the same point as the first drag: arm 1 has left it, so the handle still lying
    // there is that of arm 2.
    test::Drag(w, {1300, 674}, {b.x, b.y}, 3);
    crest::ui::Control* label = w.FindControl("angle");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "90°");
    EXPECT_EQ(label->GetAttribute("textcolor"), "#FF0084CD");
    auto* line2 = w.Find<RotatableUI>("line_2");
    ASSERT_NE(line2, nullptr);
    EXPECT_FLOAT_EQ(line2->Angle(), -120);
    EXPECT_EQ(line2->CentreX(), 960);
    EXPECT_EQ(w.PlaceOf("btn_pull_2"), SquareAround(w.Model().ArmEnd(2), 26));

    // Has to be queued first, because ShowModal returns only after the window has closed.
    QTimer::singleShot(0, [&w] { t::PressKey(w, Qt::Key_Escape); });
    EXPECT_EQ(w.ShowModal(), 1);
}

}  // namespace
}  // namespace kitbag::tools
