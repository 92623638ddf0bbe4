// The desktop pen: overlay, canvas, drag handle and tool bar; "cut" and
// "close" end only their own overlay; a saved drawing reopens disabled.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/board/capture_edit.h"
#include "deskpanel/board/desktop_epen_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "harness/ui_test.h"
#include "pen_fixture.h"
#include "platform/com/dispatch.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using crest::harness::WaitUntilUi;

// Each test opens its overlays through the exported ShowEBoardWnd, as a host would, and reads what
// the module sends back from host.texts.
class DesktopPen : public PenTest {
  protected:
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value;
    // callers check the pointer themselves before using it. With two overlays open, the lookup by
    // title has to give the newer one, which the two-overlay test asserts.
    DesktopEpenWnd* Open() {
        ShowEBoardWnd(0, "Desktop", boardFolder_.c_str(), 5, false);
        Pump();
        auto* d = ui::FromHandle<DesktopEpenWnd>(FindModuleWindow("DesktopEpenWnd"));
        EXPECT_NE(d, nullptr);
        return d;
    }
    HostWindow host{"Aulora"};
};

TEST_F(DesktopPen, TheHandleDragsWithinTheScreenAndOnlyAStillClickToggles) {
    DesktopEpenWnd* d = Open();
    ASSERT_NE(d, nullptr);
    auto* handle = ui::FromHandle<ui::SkinnedWindow>(d->Handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetRect(), (win::Rect{kScreenWidth / 3, kScreenHeight - 200, 78, 78}));
    // The bar stands 60 to the right of the handle and 7 below it: kScreenHeight - 200 + 7 is
    // kScreenHeight - 193. The same offsets must hold after the drag.
    EXPECT_EQ(win::GetWindowInfo(d->ToolBar())->rect,
              (win::Rect{kScreenWidth / 3 + 60, kScreenHeight - 193, 427, 64}));
    // Opening makes the temp folder under the board folder; the test has not created it.
    EXPECT_TRUE(fs::is_directory(boardFolder_ + "/temp"));

    // A drag far right and up: left edge at ScreenWidth - 60, top 0, the bar following.
    EXPECT_TRUE(drive::PostMouse(handle->GetHWND(), ui::MouseAction::kDown, ui::MouseButton::kLeft,
                                 {40, 40}));
    // The move goes 3000 past the grab point both ways, far over the edges, so the final place
    // comes from the limits and not from the distance. 60 of the handle's 78 pixels stay in view
    // at the right.
    EXPECT_TRUE(drive::PostMouse(handle->GetHWND(), ui::MouseAction::kMove, ui::MouseButton::kLeft,
                                 {40 + 3000, 40 - 3000}));
    // The release is at the point first pressed, so a handler that compared only press and release
    // would take this drag for a click and toggle the bar.
    EXPECT_TRUE(drive::PostMouse(handle->GetHWND(), ui::MouseAction::kUp, ui::MouseButton::kLeft,
                                 {40, 40}));
    Pump();
    EXPECT_EQ(handle->GetRect(), (win::Rect{kScreenWidth - 60, 0, 78, 78}));
    // Here the bar's left edge is kScreenWidth - 60 + 60, just past the screen. It still counts as
    // visible, since the check below asks for the shown state and not for the place.
    EXPECT_EQ(win::GetWindowInfo(d->ToolBar())->rect, (win::Rect{kScreenWidth, 7, 427, 64}));
    EXPECT_TRUE(win::IsWindowVisible(d->ToolBar()));  // a drag does not toggle

    ASSERT_TRUE(drive::Click(*handle, "logo"));
    Pump();
    EXPECT_FALSE(win::IsWindowVisible(d->ToolBar()));
    ASSERT_TRUE(drive::Click(*handle, "logo"));
    Pump();
    EXPECT_TRUE(win::IsWindowVisible(d->ToolBar()));
}

// Walks through the tools in order: the first "pen" click makes the control, the second opens the
// colour popup, a colour closes it, and "select" puts the pen away.
TEST_F(DesktopPen, PenMakesTheControlAndTheThreeColourPopupKeepsTheWidth) {
    DesktopEpenWnd* d = Open();
    ASSERT_NE(d, nullptr);
    PenWnd* canvas = d->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Current(), nullptr);  // nothing saved: no control yet
    // The alpha follows the tool: 0 before the pen is chosen, 1 on canvas and overlay while it is,
    // and 0 on both again after "select".
    EXPECT_EQ(canvas->GetLayeredAlpha(), 0);
    ASSERT_TRUE(ClickIn("DesktopEpenRightWnd", "pen"));
    ASSERT_EQ(canvas->PageCount(), 1u);
    EXPECT_EQ(canvas->PenStyle(), (PenStyleBlock{242, 24, 24, 5}));
    EXPECT_EQ(canvas->GetLayeredAlpha(), 1);
    EXPECT_EQ(d->GetLayeredAlpha(), 1);
    // The pen is already chosen, so this second click opens the popup instead.
    ASSERT_TRUE(ClickIn("DesktopEpenRightWnd", "pen"));
    auto* popup = FindShown<PenSetWnd>("DesktopPenSetWnd");
    ASSERT_NE(popup, nullptr);
    auto* bar = ui::FromHandle<ui::SkinnedWindow>(d->ToolBar());
    const win::Rect r = bar->GetRect();
    const QRect pen = bar->FindControl("pen")->GetPos();
    // The button's position is relative to the bar, so the bar's origin is added. The popup is 50
    // high and starts 60 above the button, which leaves a gap of 10.
    EXPECT_EQ(popup->GetRect(), (win::Rect{r.x + pen.x() - 48, r.y + pen.y() - 60, 168, 50}));
    EXPECT_EQ(popup->FindControl("option_7"), nullptr);  // three colours only
    Grab(*bar, "desktop_bar");
    EXPECT_EQ(Grab(*popup, "desktop_penset").pixel(30, 25), qRgb(242, 24, 24));
    Grab(*ui::FromHandle<ui::SkinnedWindow>(d->Handle()), "desktop_handle");
    ASSERT_TRUE(drive::Click(*popup, "option_5"));
    Pump();
    // Only the colour changes; the width of 5 from the first style must survive the choice.
    EXPECT_EQ(canvas->PenStyle(), (PenStyleBlock{255, 213, 0, 5}));
    EXPECT_FALSE(popup->IsVisible());

    ASSERT_TRUE(ClickIn("DesktopEpenRightWnd", "select"));
    EXPECT_EQ(canvas->GetLayeredAlpha(), 0);
    EXPECT_EQ(d->GetLayeredAlpha(), 0);
}

TEST_F(DesktopPen, ATouchStrokeOnTheCanvasInksTheDesktop) {
    DesktopEpenWnd* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(ClickIn("DesktopEpenRightWnd", "pen"));
    PenWnd* canvas = d->Canvas();
    ASSERT_NE(canvas, nullptr);
    ui::SkinnedWindow* page = ui::WindowFromHandle(Module().CurrentBoardWindow);
    ASSERT_NE(page, nullptr);
    crest::harness::TouchStroke(*canvas, {{300, 300}, {400, 300}, {500, 300}});
    Pump();
    const QImage shown = page->Render();
    EXPECT_EQ(shown.pixel(400, 300), qRgb(242, 24, 24));
    EXPECT_EQ(qAlpha(shown.pixel(400, 400)), 0);
}

TEST_F(DesktopPen, CloseAndCutEndOnlyTheirOwnOverlay) {
    DesktopEpenWnd* first = Open();
    DesktopEpenWnd* second = Open();
    ASSERT_TRUE(first != nullptr && second != nullptr && first != second);
    // The handles are read now because the window pointers must not be used once an overlay has
    // ended; IsWindow on a handle can still be asked.
    const win::Hwnd firstHwnd = first->GetHWND(), secondHwnd = second->GetHWND();
    // The tool bar of the first overlay made.
    auto* firstBar = ui::FromHandle<ui::SkinnedWindow>(first->ToolBar());
    ASSERT_NE(firstBar, nullptr);
    ASSERT_TRUE(drive::Click(*firstBar, "close"));
    ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(firstHwnd); }));
    EXPECT_TRUE(win::IsWindow(secondHwnd));
    // Closing sends the host the message with nothing after the last bar; a cut with a picture
    // puts the path there.
    EXPECT_EQ(host.texts, (std::vector<std::string>{"T|DesktopEpenWnd|"}));

    // A cut that brings no picture leaves the mode open; one that does ends it.
    auto* secondBar = ui::FromHandle<ui::SkinnedWindow>(second->ToolBar());
    // With "input" the stub leaves the text as it came and still returns 1, so only the text can
    // tell the overlay that no picture was taken.
    KitbagAnswers("input");
    ASSERT_TRUE(drive::Click(*secondBar, "cut"));
    // There is no end state to wait for, so the events are run once and the overlay must still be
    // there.
    Pump();
    EXPECT_TRUE(win::IsWindow(secondHwnd));
    EXPECT_TRUE(secondBar->IsVisible());
    KitbagAnswers("/shots/c.png");
    ASSERT_TRUE(drive::Click(*secondBar, "cut"));
    ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(secondHwnd); }));
    EXPECT_EQ(host.texts,
              (std::vector<std::string>{"T|DesktopEpenWnd|", "T|DesktopEpenWnd|/shots/c.png"}));
    EXPECT_EQ(Module().DesktopPicturePath, "/shots/c.png");
    const auto calls = KitbagCalls();
    // Both cuts are logged and "close" adds no call. The size is asserted first because the next
    // line indexes the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "KB_OpenScreenshots " + boardFolder_);
}

TEST_F(DesktopPen, ASavedDrawingReopensDisabledUnderTheBars) {
    const std::string saved = boardFolder_ + "/temp/desktop.crd";
    // No overlay has been opened yet, so the test has to make the temp folder itself.
    fs::create_directories(boardFolder_ + "/temp");
    {
        // A drawing saved by a drawing control of this build.
        StandInWindow page("SavePage");
        // The control is declared after its parent window and so is destroyed before it. Both are
        // gone when the block ends, before the overlay opens the file.
        CCaptureEdit control;
        ASSERT_TRUE(control.Create(page.hwnd()));
        control.SetParentHwnd(page.hwnd());
        control.CaptureImageFromPoint(0, 0, 400, 300);
        control.MoveImage(0, 0, 400, 300);
        control.DrawPen(kPenModeDraw);
        Drag(control.GetMyWnd(), {{50, 50}, {150, 100}, {250, 150}});
        constexpr crest::com::DispId kSaveHandwriting = 60;
        crest::com::Args args{crest::com::Variant::String(saved)};
        crest::com::Variant result;
        // The save goes through the control's dispatch object, by number, with the target path as
        // its one argument.
        ASSERT_EQ(control.Object()->Invoke(kSaveHandwriting, crest::com::InvokeKind::kMethod, args,
                                           &result),
                  crest::com::HResult::kOk);
    }
    ASSERT_TRUE(fs::exists(saved));
    DesktopEpenWnd* d = Open();
    ASSERT_NE(d, nullptr);
    PenWnd* canvas = d->Canvas();
    // The page exists straight after opening, without a click on "pen"; with nothing saved the
    // canvas would have no control here.
    ASSERT_EQ(canvas->PageCount(), 1u);
    const win::Hwnd board = canvas->Current()->GetMyWnd();
    ASSERT_NE(board, 0u);
    // The restored board takes no input until a tool is chosen, and the canvas keeps alpha 0 as it
    // does before the pen is picked.
    EXPECT_FALSE(win::IsWindowEnabled(board));
    EXPECT_EQ(canvas->GetLayeredAlpha(), 0);
    EXPECT_TRUE(win::IsWindowVisible(d->Handle()));
}

}  // namespace
}  // namespace deskpanel::testing
