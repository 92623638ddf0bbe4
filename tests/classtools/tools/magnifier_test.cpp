#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>

#include "kitbag/tools/magnifier_wnd.h"
#include "kitbag/tools/screen_source.h"
#include "platform/ui/test_driver.h"
#include "tools_app.h"

namespace kitbag::tools {
namespace {

namespace t = crest::ui::testing;

// Integer division drops a half pixel: the grip 801,380 - 825,404 gives 813,392.
Point Mid(const Box& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }

TEST(MagnifierModel, CornerDragsResizeAboutTheCentreDownToTheMinimum) {
    struct Case {
        int grip;
        Point by;
        // The centre stays put, so a corner moved by d changes that side by 2d. Dragging the top
        // left by 20,10 leaves 280 - 40 = 240 by 280 - 20 = 260, which is 840,410 - 1080,670
        // around 960,540.
        Box expected;
    };
    // The 280 x 280 frame at 820,400 - 1100,680, centre 960,540.
    const Case cases[] = {
        {0, {100, 100}, {885, 465, 1035, 615}},    // top-left inward: 150 x 150, not 80 x 80
        {1, {100, -100}, {885, 465, 1035, 615}},   // bottom-left inward
        {2, {-100, 100}, {885, 465, 1035, 615}},   // top-right inward
        {3, {-100, -100}, {885, 465, 1035, 615}},  // bottom-right inward
        {0, {20, 10}, {840, 410, 1080, 670}},
        {3, {30, 40}, {790, 360, 1130, 720}},  // outward grows both sides
    };
    for (const Case& c : cases) {
        MagnifierModel m(1920, 1080);
        m.Init();
        ASSERT_EQ(m.Frame(), (Box{820, 400, 1100, 680}));
        const Point at = Mid(m.Layout().grips[c.grip]);
        m.Press(at);
        // Ties the order of the mode values to the order of the grips: top left, bottom left, top
        // right, bottom right must follow kTopLeft without a gap.
        EXPECT_EQ(m.Mode(), MagnifierModel::kTopLeft + c.grip);
        m.Move({at.x + c.by.x, at.y + c.by.y});
        EXPECT_EQ(m.Frame(), c.expected) << "grip " << c.grip;
        m.Release(at);
        EXPECT_EQ(m.Mode(), MagnifierModel::kNone);
    }
}

TEST(MagnifierModel, MovesKeepHalfTheFrameOnTheScreen) {
    // The press is on the frame's centre, so the cursor drags the centre itself, and that is held
    // within 0..1920 and 0..1080. A move to x = 5000 stops the centre at 1920, giving 1920 - 140 =
    // 1780 to 2060.
    const std::pair<Point, Box> cases[] = {
        {{5000, 540}, {1780, 400, 2060, 680}}, {{-5000, 540}, {-140, 400, 140, 680}},
        {{960, 5000}, {820, 940, 1100, 1220}}, {{960, -5000}, {820, -140, 1100, 140}},
        {{1000, 500}, {860, 360, 1140, 640}},
    };
    for (const auto& [to, expected] : cases) {
        MagnifierModel m(1920, 1080);
        m.Init();
        m.Press({960, 540});
        ASSERT_EQ(m.Mode(), MagnifierModel::kMove);
        m.Move(to);
        EXPECT_EQ(m.Frame(), expected) << to.x << "," << to.y;
    }
}

TEST(MagnifierModel, TheToolBarGoesWhereThereIsRoom) {
    struct Case {
        Box frame;
        Box tool;
    };
    // The bar is 96 x 48 and keeps 12 pixels from the frame. Below the first frame that is 680 +
    // 12 = 692, and centred on 960 it runs from 912 to 1008. Above the second it starts at 900 -
    // 12 - 48 = 840.
    const Case cases[] = {
        {{820, 400, 1100, 680}, {912, 692, 1008, 740}},    // below, centred
        {{820, 900, 1100, 1060}, {912, 840, 1008, 888}},   // at the bottom: above
        {{-100, 100, 80, 280}, {-10, 292, 86, 340}},       // at the left: from the middle
        {{1800, 100, 2000, 300}, {1804, 312, 1900, 360}},  // at the right: ending at the middle
    };
    for (const Case& c : cases) {
        MagnifierModel m(1920, 1080);
        m.SetFrame(c.frame);
        EXPECT_EQ(m.Layout().tool, c.tool);
    }
    MagnifierModel m(1920, 1080);
    m.Init();
    const MagnifierLayout l = m.Layout();
    // The lens leaves one pixel of the frame free at the left and top but reaches its right and
    // bottom, hence 279 x 279 in a frame of 280 x 280.
    EXPECT_EQ(l.lens, (Box{821, 401, 1100, 680}));
    EXPECT_EQ(l.grips[0], (Box{801, 380, 825, 404}));
    EXPECT_EQ(l.grips[3], (Box{1095, 676, 1119, 700}));
}

TEST(MagnifierModel, LensSourceIsTheMiddlePartUnderTheLens) {
    // The source spans width / zoom and starts at left + width / (2 * zoom), in whole pixels. For
    // the 279 pixel lens at zoom 2 that is 821 + 279 / 4 = 890, and 890 + 139 = 1029.
    EXPECT_EQ(LensSourceRect({100, 100, 500, 500}, 2), (Box{200, 200, 400, 400}));
    EXPECT_EQ(LensSourceRect({821, 401, 1100, 680}, 2), (Box{890, 470, 1029, 609}));
    EXPECT_EQ(LensSourceRect({0, 0, 300, 150}, 3), (Box{50, 25, 150, 75}));
    EXPECT_EQ(LensSourceRect({0, 0, 10, 10}, 0), (Box{5, 5, 15, 15}));  // no zoom: 1
}

TEST(MagnifierModel, CursorShowsWhatAPressWouldDo) {
    MagnifierModel m(1920, 1080);
    m.Init();
    EXPECT_EQ(m.Cursor({960, 540}), CursorShape::kSizeAll);
    EXPECT_EQ(m.Cursor(Mid(m.Layout().grips[0])), CursorShape::kSizeNwse);
    EXPECT_EQ(m.Cursor(Mid(m.Layout().grips[2])), CursorShape::kSizeNesw);
    EXPECT_EQ(m.Cursor({100, 100}), CursorShape::kArrow);
}

// A screen whose every pixel tells where it lies.
QImage CodedScreen(int shift) {
    // Red and green hold the low bytes of x and y, blue their high bits, so no two pixels of an
    // unshifted picture are alike. The shift is added to the low bytes, so a picture with shift 77
    // differs from the first one everywhere.
    QImage img(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y,
                         qRgb((x + shift) & 0xff, (y + shift) & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return img;
}

class MagnifierWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        // The lambda reads the member at the time of the call, so a test can change the screen
        // later by assigning to it.
        SetScreenSource([this] { return screen; });
    }
    // The source holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { SetScreenSource({}); }
    QImage screen = CodedScreen(0);
};

TEST_F(MagnifierWindow, TheLensEnlargesTheSnapshotTakenAtTheStart) {
    CMagnifyer w;
    ASSERT_TRUE(test::OpenShown(w, kMagnifierWindowName));
    ASSERT_NE(w.Lens(), nullptr);
    EXPECT_EQ(w.PlaceOf("change"), (Box{820, 400, 1100, 680}));
    EXPECT_EQ(w.Lens()->Placement(), (Box{821, 401, 1100, 680}));
    EXPECT_EQ(w.Lens()->geometry(), QRect(821, 401, 279, 279));
    EXPECT_EQ(w.PlaceOf("roundleft1"), (Box{801, 380, 825, 404}));

    // What changes on the screen afterwards is not seen.
    screen = CodedScreen(77);
    const QImage shown = w.Lens()->Render();
    ASSERT_EQ(shown.size(), QSize(279, 279));
    const Box src = LensSourceRect(w.Lens()->Placement(), 2);
    const QImage first = CodedScreen(0);
    EXPECT_EQ(shown.pixel(0, 0), first.pixel(src.left, src.top));
    EXPECT_EQ(shown.pixel(1, 1), first.pixel(src.left, src.top));  // two times
    // At zoom 2 lens pixel 100,60 comes from 50,30 within the source.
    EXPECT_EQ(shown.pixel(100, 60), first.pixel(src.left + 50, src.top + 30));

    // Resizing from a corner moves the lens with the frame.
    const Point grip = Mid(w.PlaceOf("roundleft1"));
    test::Drag(w, {grip.x, grip.y}, {grip.x + 100, grip.y + 100});
    EXPECT_EQ(w.PlaceOf("change"), (Box{885, 465, 1035, 615}));
    EXPECT_EQ(w.Lens()->Placement(), (Box{886, 466, 1035, 615}));
    // The bar follows the smaller frame: 615 + 12 = 627, still centred on 960.
    EXPECT_EQ(w.PlaceOf("tool"), (Box{912, 627, 1008, 675}));
}

TEST_F(MagnifierWindow, DraggingOnTheLensMovesTheFrame) {
    CMagnifyer w;
    ASSERT_TRUE(test::OpenShown(w, kMagnifierWindowName));
    LensWnd* lens = w.Lens();
    // The lens is a widget of its own, so the event carries a position local to it and a global
    // one. Pressing at 100,100 and moving to 140,130 shifts the frame by 40,30, from 820,400 to
    // 860,430.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        const QPointF global = QPointF(lens->x() + local.x(), lens->y() + local.y());
        QMouseEvent e(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(lens, &e);
    };
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    EXPECT_EQ(w.Model().Mode(), MagnifierModel::kMove);
    send(QEvent::MouseMove, {140, 130}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {140, 130}, Qt::NoButton);
    EXPECT_EQ(w.PlaceOf("change"), (Box{860, 430, 1140, 710}));
    EXPECT_EQ(w.Model().Mode(), MagnifierModel::kNone);
}

TEST_F(MagnifierWindow, LightsOffDimsTheScreenAndTheButtonSaysLightsOn) {
    CMagnifyer w;
    ASSERT_TRUE(test::OpenShown(w, kMagnifierWindowName));
    crest::ui::Control* frame = w.FindControl("mainfram");
    crest::ui::Control* light = w.FindControl("lightbtn");
    ASSERT_TRUE(frame && light);
    EXPECT_EQ(light->GetText(), "关灯");
    ASSERT_TRUE(t::Click(w, "lightbtn"));
    EXPECT_TRUE(w.Model().LightsOff());
    EXPECT_EQ(frame->BkImage(), "image\\放大镜\\bk.png");
    EXPECT_EQ(light->GetText(), "开灯");
    EXPECT_EQ(light->BkImage(), "file='image\\放大镜\\开灯.png' dest='13,5,35,27'");
    EXPECT_EQ(w.FindControl("closebtn")->BkImage(),
              "file='image\\放大镜\\关闭.png' dest='16,8,34,26'");
    // The dimming picture loads from the skin and darkens the screen.
    const QImage dim = t::Grab(w);
    // The sampled pixel lies far outside the frame, where nothing but the dimming can make the
    // window opaque.
    EXPECT_GT(qAlpha(dim.pixel(50, 50)), 100);
    ASSERT_TRUE(t::Click(w, "lightbtn"));
    EXPECT_FALSE(w.Model().LightsOff());
    EXPECT_EQ(frame->BkImage(), "");
    EXPECT_EQ(light->GetText(), "关灯");
    EXPECT_LT(qAlpha(t::Grab(w).pixel(50, 50)), 10);

    // Queued before the call because ShowModal blocks until the window closes; the click runs
    // inside its loop.
    QTimer::singleShot(0, [&w] { EXPECT_TRUE(t::Click(w, "closebtn")); });
    EXPECT_EQ(w.ShowModal(), 1);
    EXPECT_EQ(w.Lens(), nullptr);
}

}  // namespace
}  // namespace kitbag::tools
