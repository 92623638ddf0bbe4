#include <gtest/gtest.h>

#include <functional>

#include "harness/ui_test.h"
#include "platform/gfx/capture.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"
#include "platform/win/window.h"
#include "ui_app.h"

namespace crest::ui {
namespace {

namespace t = crest::ui::testing;

// The sample window with the overlay panel laid exactly over it.
class LayeredWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        ASSERT_NE(below_.Create(0, "Below", {win::Rect{0, 0, 0, 0}, true}), 0u);
        ASSERT_NE(over_.Create(0, "Over", {win::Rect{0, 0, 0, 0}, true}), 0u);
        t::ProcessEvents();
    }
    test::RecordingWindow below_;
    test::RecordingWindow over_{"sample/overlay.xml", "OverlayWnd"};
};

TEST_F(LayeredWindows, AlphaZeroLetsClicksThroughToTheWindowBelow) {
    const QPoint okCentre = below_.FindControl("okBtn")->GetPos().center();
    below_.log.clear();
    over_.log.clear();

    // Opaque: the overlay takes the click.
    ASSERT_EQ(WindowsInZOrder().front(), &over_);
    ASSERT_FALSE(over_.IsClickThrough(okCentre)) << std::hex << t::Grab(over_).pixel(okCentre);
    ASSERT_TRUE(over_.IsVisible());
    ASSERT_EQ(WindowAtScreenPoint(okCentre), &over_);
    EXPECT_EQ(t::ClickScreen(okCentre), &over_);
    EXPECT_EQ(over_.last.senderName, "panelBtn");
    EXPECT_TRUE(below_.log.empty());

    // Alpha 0: the click reaches the button below.
    over_.SetLayeredAlpha(0);
    EXPECT_TRUE(over_.Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(t::ClickScreen(okCentre), &below_);
    EXPECT_EQ(below_.last.type, "click");
    EXPECT_EQ(below_.last.senderName, "okBtn");

    // A faint overlay (alpha 1) takes clicks again, and shows nearly nothing.
    over_.SetLayeredAlpha(1);
    EXPECT_EQ(t::ClickScreen(okCentre), &over_);
    EXPECT_LE(qAlpha(t::Grab(over_).pixel(200, 150)), 1);

    // Hidden windows take nothing.
    over_.ShowWindow(false);
    EXPECT_EQ(t::ClickScreen(okCentre), &below_);
    EXPECT_EQ(t::ClickScreen(QPoint(1000, 1000)), nullptr);
}

TEST_F(LayeredWindows, ColourKeyAndPerPixelAlphaLetTransparentPixelsThrough) {
    const QPoint okCentre = below_.FindControl("okBtn")->GetPos().center();
    over_.SetColourKey(QColor(255, 0, 255));
    EXPECT_EQ(qAlpha(t::Grab(over_).pixel(200, 150)), 0);
    EXPECT_EQ(t::ClickScreen(okCentre), &below_);
    over_.SetColourKey(std::nullopt);
    EXPECT_EQ(t::ClickScreen(okCentre), &over_);

    // The overlay's round corners are transparent, so its corner is not its own.
    EXPECT_EQ(over_.GetRoundCorner(), QSize(20, 20));
    const QImage img = t::Grab(over_);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(200, 150)), 255);
    EXPECT_EQ(t::ClickScreen(QPoint(1, 1)), &below_);

    over_.SetPerPixelAlpha(true);
    over_.FindControl("panel")->SetAttribute("bkcolor", "#00000000");
    EXPECT_TRUE(over_.IsClickThrough(QPoint(200, 150)));
    over_.FindControl("panel")->SetAttribute("bkcolor", "#80000000");
    EXPECT_FALSE(over_.IsClickThrough(QPoint(200, 150)));
}

TEST_F(LayeredWindows, TopmostWindowsStayAboveOthers) {
    below_.SetTopmost(true);
    EXPECT_TRUE(below_.IsTopmost());
    EXPECT_TRUE(below_.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const auto order = WindowsInZOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), &below_);
    EXPECT_EQ(t::ClickScreen(QPoint(50, 55)), &below_);
    below_.SetTopmost(false);
    RaiseWindow(&over_);
    EXPECT_EQ(t::ClickScreen(QPoint(50, 55)), &over_);
}

}  // namespace
}  // namespace crest::ui

namespace crest::ui {
namespace {

class KeyedWindow : public harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_NE(w_.Create(0, "Keyed", {win::Rect{0, 0, 0, 0}, true}), 0u);
        t::ProcessEvents();  // shown and painted once
        t::Grab(w_);
    }
    test::RecordingWindow w_{"sample/keyed.xml", "KeyedWnd"};
};

TEST_F(KeyedWindow, OnlyTheDamagedAreaIsComposedAgainAndThePictureStaysRight) {
    EXPECT_TRUE(w_.DamagedRegion().isEmpty());
    Control* spot = w_.FindControl("spot");
    spot->SetAttribute("bkcolor", "#FFD02020");
    EXPECT_EQ(w_.DamagedRegion(), QRegion(spot->GetPos()));

    // Changes of every kind, each composed before the next, give the
    // picture a full composition gives.
    const std::function<void()> changes[] = {
        [&] { w_.FindControl("note")->SetText("另一段说明"); },
        [&] { w_.FindControl("block")->SetVisible(false); },
        [&] { spot->SetAttribute("pos", "260,200,310,250"); },
        [&] { EXPECT_TRUE(t::Hover(w_, "note")); },
    };
    for (const auto& change : changes) {
        change();
        t::Grab(w_);
    }
    const QImage pieced = t::Grab(w_);
    w_.Invalidate();
    EXPECT_EQ(w_.DamagedRegion(), QRegion(QRect(0, 0, 400, 300)));
    EXPECT_EQ(pieced, t::Grab(w_));
    EXPECT_EQ(qAlpha(pieced.pixel(100, 100)), 0);  // the hidden block shows the key: see-through
    EXPECT_EQ(pieced.pixel(270, 210), qRgb(0xd0, 0x20, 0x20));

    // Repaint shows the damaged part on the screen at once.
    spot->SetAttribute("bkcolor", "#FF2020D0");
    w_.Repaint();
    const QImage shown = gfx::CaptureWindow(w_.Widget()->windowHandle());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(270, 210) | 0xff000000u, qRgb(0x20, 0x20, 0xd0));
}

TEST_F(KeyedWindow, HitTestAndInputShapeReadTheComposedPicture) {
    const QRegion input = w_.InputRegion();
    const struct {
        QPoint at;
        bool own;
    } probes[] = {{{10, 10}, false},   {{60, 60}, true},   {{149, 149}, true},
                  {{150, 150}, false}, {{225, 225}, true}, {{300, 100}, false}};
    for (const auto& p : probes) {
        EXPECT_EQ(input.contains(p.at), p.own) << p.at.x() << "," << p.at.y();
        EXPECT_EQ(w_.IsClickThrough(p.at), !p.own) << p.at.x() << "," << p.at.y();
    }
    // A click on a key-coloured pixel reaches the window below.
    test::RecordingWindow below;
    ASSERT_NE(below.Create(0, "BelowKeyed", {win::Rect{0, 0, 0, 0}, true}), 0u);
    RaiseWindow(&w_);
    EXPECT_EQ(t::ClickScreen(QPoint(10, 10)), &below);
    EXPECT_EQ(t::ClickScreen(QPoint(60, 60)), &w_);
    // The shape follows the picture: a hidden block takes no clicks.
    w_.FindControl("block")->SetVisible(false);
    EXPECT_FALSE(w_.InputRegion().contains(QPoint(60, 60)));
    EXPECT_EQ(t::ClickScreen(QPoint(60, 60)), &below);
}

}  // namespace
}  // namespace crest::ui
