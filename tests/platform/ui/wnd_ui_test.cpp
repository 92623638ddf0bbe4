// The window host control and the native child window it carries: the
// hosted window follows the control's place and visibility, its own and its
// parents', in both builds of the control.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWidget>
#include <fstream>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/ui/input_child_window.h"
#include "platform/ui/native_child_window.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/wnd_ui.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ui {
namespace {

// Every expected rectangle below comes from these sizes: `left` takes 40 of the row and `host` the
// rest, so a 300 wide window puts the host at x 40 with width 260, and a 400 wide one gives it
// 360. The height stays 120 because `box` fixes it.
constexpr char kSkin[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="300,200">
  <VerticalLayout name="root">
    <HorizontalLayout name="box" height="120">
      <Control name="left" width="40"/>
      <WndUI name="host"/>
    </HorizontalLayout>
    <Control name="rest"/>
  </VerticalLayout>
</Window>)";

// Loads the skin from the test's own folder and answers the `WndUI` tag with a control of the kind
// under test, so one skin serves both builds. For other tags `CreateControl` returns null.
class HostWindow : public SkinnedWindow {
  public:
    HostWindow(std::string folder, CWndUI::Kind kind) : folder_(std::move(folder)), kind_(kind) {}
    std::string GetWindowClassName() const override { return "HostWnd"; }
    std::string GetSkinFile() override { return "host.xml"; }
    std::string GetSkinFolder() override { return folder_; }
    std::unique_ptr<Control> CreateControl(const std::string& cls) override {
        return cls == "WndUI" ? std::make_unique<CWndUI>(kind_) : nullptr;
    }

  private:
    std::string folder_;
    CWndUI::Kind kind_;
};

class WndUITest : public harness::UiTest {
  protected:
    // The stream is a temporary, so the skin is flushed and closed at the end of the statement,
    // before a test creates a window that reads it.
    void SetUp() override {
        UiTest::SetUp();
        std::ofstream(dir_.File("host.xml")) << kSkin;
    }
    harness::TempDir dir_;
};

TEST_F(WndUITest, TheHostedWindowFollowsPlaceAndEveryVisibility) {
    // Window, child and control are made afresh in each pass, so nothing the first kind leaves
    // behind can affect the second.
    for (CWndUI::Kind kind : {CWndUI::Kind::kContent, CWndUI::Kind::kBooth}) {
        Owned<HostWindow> w(dir_.path(), kind);
        ASSERT_NE(w.Create(0, "HostWnd", {win::Rect{0, 0, 300, 200}, true}), 0u);
        NativeChildWindow child;
        const win::Hwnd h = child.Create(w, "Surface", "MFC");
        ASSERT_NE(h, 0u);
        // A second `Create` returns the handle the child already has instead of making another
        // window.
        EXPECT_EQ(child.Create(w, "Surface", "MFC"), h) << "made once";
        EXPECT_EQ(win::GetParent(h), w.GetHWND());
        EXPECT_EQ(win::GetWindowText(h), "MFC");
        EXPECT_EQ(child.Widget()->parentWidget(), w.Widget());

        auto* host = w.Find<CWndUI>("host");
        ASSERT_NE(host, nullptr);
        // Zero and a handle that names no window are both refused, and neither leaves a trace in
        // `GetHWND`.
        EXPECT_FALSE(host->Attach(0));
        EXPECT_FALSE(host->Attach(0xdead));
        EXPECT_EQ(host->GetHWND(), 0u);
        ASSERT_TRUE(host->Attach(h));
        // Attaching alone places the child: no events are processed in between. The place is
        // checked twice, in the window's own record and in the Qt widget's geometry.
        EXPECT_EQ(win::GetWindowInfo(h)->rect, (win::Rect{40, 0, 260, 120}));
        EXPECT_EQ(child.Widget()->geometry(), QRect(40, 0, 260, 120));
        // `isVisibleTo` asks whether the child would show if its parent did, so the answer doesn't
        // depend on the top window being on screen.
        EXPECT_TRUE(child.Widget()->isVisibleTo(w.Widget()));

        // Through a parent, in both builds.
        w.Find<Control>("box")->SetVisible(false);
        EXPECT_FALSE(win::IsWindowVisible(h));
        EXPECT_FALSE(child.Widget()->isVisibleTo(w.Widget()));
        w.Find<Control>("box")->SetVisible(true);
        EXPECT_TRUE(win::IsWindowVisible(h));

        // A new place moves it; the booth's build shows it as well.
        win::ShowWindow(h, false);
        // The child was hidden by hand just before, so if it is visible after the resize, the
        // layout itself has shown it. The new width is 400 - 40 = 360.
        w.ResizeClient(400, 200);
        harness::WaitUntilUi([&] { return host->GetPos().width() == 360; });
        EXPECT_EQ(win::GetWindowInfo(h)->rect, (win::Rect{40, 0, 360, 120}));
        EXPECT_EQ(win::IsWindowVisible(h), kind == CWndUI::Kind::kBooth);

        // The control's own visibility: the content build follows it.
        win::ShowWindow(h, true);
        // Both kinds start from a visible child here. Hiding the control then hides it for
        // `kContent`, while for `kBooth` it stays visible.
        host->SetVisible(false);
        EXPECT_EQ(win::IsWindowVisible(h), kind == CWndUI::Kind::kBooth);

        // Destroyed while `child` is still in scope, to check that the parent's end also clears
        // the handle held by the child object.
        w.Destroy();
        EXPECT_FALSE(win::IsWindow(h)) << "a child goes with its parent";
        EXPECT_EQ(child.GetHWND(), 0u);
    }
}

// Nothing is attached, so hiding, showing and resizing all run with a zero handle. Apart from the
// last check, the test passes by getting through these calls.
TEST_F(WndUITest, AnEmptyHostLaysOutAndHidesHarmlessly) {
    Owned<HostWindow> w(dir_.path(), CWndUI::Kind::kBooth);
    ASSERT_NE(w.Create(0, "HostWnd", {win::Rect{0, 0, 300, 200}, true}), 0u);
    auto* host = w.Find<CWndUI>("host");
    w.Find<Control>("box")->SetVisible(false);
    w.Find<Control>("box")->SetVisible(true);
    w.ResizeClient(320, 240);
    host->SetVisible(false);
    EXPECT_EQ(host->GetHWND(), 0u);
}

// Records what reaches it.
class RecordingSurface : public InputChildWindow {
  public:
    bool OnMouse(const MouseInput& e) override {
        mouse.push_back(e);
        return true;
    }
    void OnTouch(const TouchEventInfo& e) override { touches.push_back(e); }
    std::vector<MouseInput> mouse;
    std::vector<TouchEventInfo> touches;
};

TEST_F(WndUITest, AnInputChildTakesMouseAndTouchAndMovesWithItsParent) {
    Owned<HostWindow> w(dir_.path(), CWndUI::Kind::kContent);
    ASSERT_NE(w.Create(0, "HostWnd", {win::Rect{0, 0, 300, 200}, true}), 0u);
    RecordingSurface surface;
    const win::Hwnd h = surface.Create(w, "ImageDialog", "ImageDialog");
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(w.Find<CWndUI>("host")->Attach(h));
    EXPECT_EQ(surface.Widget()->geometry(), QRect(40, 0, 260, 120));

    // A posted press and one from the screen take the same way, in its coordinates.
    ASSERT_TRUE(testing::PostMouse(h, MouseAction::kDown, MouseButton::kLeft, {5, 6}));
    // The posted press waits in the queue until this call. The move below is sent directly and
    // arrives at once, so the press has to be delivered first to be `mouse[0]`.
    testing::ProcessEvents();
    // For a move the changed button is `NoButton`; the left button being held is told by the
    // button set that follows it.
    QMouseEvent move(QEvent::MouseMove, QPointF(7, 8), QPointF(7, 8), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(surface.Widget(), &move);
    ASSERT_EQ(surface.mouse.size(), 2u);
    EXPECT_TRUE(surface.mouse[0].Is(MouseAction::kDown, MouseButton::kLeft));
    EXPECT_EQ(surface.mouse[0].pos, QPoint(5, 6));
    EXPECT_EQ(surface.mouse[1].action, MouseAction::kMove);
    EXPECT_EQ(surface.mouse[1].pos, QPoint(7, 8));

    testing::Touch(surface, TouchEventInfo::kBegin,
                   {{1, {10, 10}, TouchPoint::kPressed}, {2, {50, 10}, TouchPoint::kPressed}});
    // Two fingers in one event make one `OnTouch` call with two points, not two calls.
    ASSERT_EQ(surface.touches.size(), 1u);
    ASSERT_EQ(surface.touches[0].points.size(), 2u);
    EXPECT_EQ(surface.touches[0].points[1].pos, QPoint(50, 10));

    // The parent moves: the child stays over the same place of it.
    w.MoveWindow(100, 50);
    testing::ProcessEvents();
    // The geometry is relative to the parent widget, so moving the parent to (100, 50) must leave
    // it unchanged.
    EXPECT_EQ(surface.Widget()->geometry(), QRect(40, 0, 260, 120));
    EXPECT_EQ(surface.Widget()->mapTo(w.Widget(), QPoint(0, 0)), QPoint(40, 0));

    // It draws nothing over its parent.
    const QImage before = w.Widget()->grab().toImage();
    surface.Widget()->update();
    EXPECT_EQ(w.Widget()->grab().toImage(), before);
    w.Destroy();
    EXPECT_EQ(surface.GetHWND(), 0u);
}

TEST_F(WndUITest, AnEmbeddedSkinnedChildIsDrawnInsideItsParentAndLetsTheMouseThrough) {
    Owned<HostWindow> parent(dir_.path(), CWndUI::Kind::kBooth);
    ASSERT_NE(parent.Create(0, "HostWnd", {win::Rect{0, 0, 300, 200}, true}), 0u);
    // The flags after the rectangle are the same as those of `apart` further down, which leaves
    // `embedded` to decide whether the child lives inside the parent's widget.
    WindowOptions options{win::Rect{10, 20, 100, 50}, true, false, true};
    options.embedded = true;
    Owned<HostWindow> child(dir_.path(), CWndUI::Kind::kBooth);
    ASSERT_NE(child.Create(parent.GetHWND(), "ChildWnd", options), 0u);
    EXPECT_EQ(win::GetParent(child.GetHWND()), parent.GetHWND());
    EXPECT_EQ(child.Widget()->parentWidget(), parent.Widget());
    EXPECT_FALSE(child.Widget()->isWindow());
    EXPECT_EQ(child.Widget()->geometry(), QRect(10, 20, 100, 50));
    EXPECT_TRUE(child.Widget()->isVisibleTo(parent.Widget()));

    // The new place runs from x -40 to 360 over a parent 300 wide. It must arrive as given,
    // neither clamped nor cut to the parent.
    win::MoveWindow(child.GetHWND(), {-40, 5, 400, 60});
    EXPECT_EQ(child.Widget()->geometry(), QRect(-40, 5, 400, 60));
    // A disabled embedded child becomes transparent to the mouse in Qt's sense, so events go to
    // what lies beneath it; enabling it must clear the attribute again.
    win::EnableWindow(child.GetHWND(), false);
    EXPECT_TRUE(child.Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    win::EnableWindow(child.GetHWND(), true);
    EXPECT_FALSE(child.Widget()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Without `embedded` a child window keeps a widget of its own.
    Owned<HostWindow> apart(dir_.path(), CWndUI::Kind::kBooth);
    ASSERT_NE(
        apart.Create(parent.GetHWND(), "ApartWnd", {win::Rect{0, 0, 50, 50}, true, false, true}),
        0u);
    EXPECT_TRUE(apart.Widget()->isWindow());

    // Here the children go before their parent, the reverse of the first test, where the parent
    // takes its child along.
    child.Destroy();
    apart.Destroy();
    parent.Destroy();
}

}  // namespace
}  // namespace crest::ui
