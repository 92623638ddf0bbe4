// The Normal pen: its canvas with the real drawing control, the tool bar, the
// colour and slide-to-clear pop-ups and the eraser cursor.
#include <gtest/gtest.h>

#include "deskpanel/board/clear_wnd.h"
#include "deskpanel/board/eraser_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/normal_epen_wnd.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "harness/ui_test.h"
#include "pen_fixture.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;

class NormalPen : public PenTest {
  protected:
    void Open() {
        ShowEBoardWnd(host.hwnd(), "Normal", boardFolder_.c_str(), 5, false);
        Pump();
        canvas = CanvasTitled("NormalPenWnd");
        bar = FindShown<NormalEpenWnd>("NormalEpenWnd");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(bar, nullptr);
    }
    QPoint PenCorner() const {
        const win::Rect r = bar->GetRect();
        const QRect pen = bar->FindControl("pen")->GetPos();
        return {r.x + pen.x(), r.y + pen.y()};
    }
    HostWindow host{"Aulora"};
    PenWnd* canvas = nullptr;
    NormalEpenWnd* bar = nullptr;
};

TEST_F(NormalPen, PenClicksMakeOnePageThenToggleTheColourPopup) {
    StandInWindow logo("ClassLogoWnd"), right("ClassRightMiddleWnd");
    Open();
    EXPECT_EQ(canvas->GetLayeredAlpha(), 0);
    EXPECT_EQ(canvas->Current(), nullptr);

    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    EXPECT_EQ(Module().CurrentPenTool, "pen");
    EXPECT_EQ(canvas->GetLayeredAlpha(), 1);
    // The lecture screen's windows and the bar go to the topmost band.
    EXPECT_TRUE(win::GetWindowInfo(logo.hwnd())->topmost);
    EXPECT_TRUE(win::GetWindowInfo(right.hwnd())->topmost);
    EXPECT_TRUE(bar->IsTopmost());
    ASSERT_EQ(canvas->PageCount(), 1u);
    const win::Hwnd board = Module().CurrentBoardWindow;
    ASSERT_NE(board, 0u);
    EXPECT_EQ(canvas->Current()->GetMyWnd(), board);
    EXPECT_EQ(win::GetOwner(board), canvas->GetHWND());
    EXPECT_TRUE(win::IsWindowVisible(board));
    EXPECT_EQ(win::GetWindowInfo(board)->rect, (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(canvas->PenStyle(), (PenStyleBlock{242, 24, 24, 5}));
    EXPECT_EQ(FindModuleWindow("NormalPenSetWnd"), 0u);

    // The second click opens the colour pop-up above the button, the third hides it.
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    auto* popup = FindShown<PenSetWnd>("NormalPenSetWnd");
    ASSERT_NE(popup, nullptr);
    const QPoint corner = PenCorner();
    EXPECT_EQ(popup->GetRect(), (win::Rect{corner.x() - 120, corner.y() - 170, 328, 164}));
    EXPECT_TRUE(popup->HasCapture());
    // The bar shows the pen chosen and the pop-up its first width and colour chosen.
    const QImage shownBar = Grab(*bar, "normal_bar");
    const QImage shownPopup = Grab(*popup, "normal_penset");
    EXPECT_EQ(shownBar.size(), QSize(455, 64));
    EXPECT_EQ(shownPopup.size(), QSize(328, 164));
    EXPECT_NE(shownBar.pixel(80, 10), shownBar.pixel(10, 10));  // the chosen cell
    EXPECT_EQ(shownPopup.pixel(130, 45), qRgb(242, 24, 24));    // option_4's swatch
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(canvas->PageCount(), 1u);  // an existing key makes no new control

    // The colour pop-up's option_2: width 10 with the current colour, and it hides.
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    ASSERT_TRUE(popup->IsVisible());
    ASSERT_TRUE(drive::Click(*popup, "option_2"));
    Pump();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(bar->Pen(), (PenStyleBlock{242, 24, 24, 10}));
    EXPECT_EQ(canvas->PenStyle(), (PenStyleBlock{242, 24, 24, 10}));

    // A press outside the shown pop-up hides it.
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    ASSERT_TRUE(popup->IsVisible());
    drive::ClickAt(*popup, {-40, -40});
    Pump();
    EXPECT_FALSE(popup->IsVisible());
}

TEST_F(NormalPen, AStrokeThroughTheCanvasDrawsOnTheBoardAndTheEraserCursorFollows) {
    Open();
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    const win::Hwnd board = Module().CurrentBoardWindow;
    ui::SkinnedWindow* shown = ui::WindowFromHandle(board);
    ASSERT_NE(shown, nullptr);
    const QRgb before = shown->Render().pixel(400, 300);
    // The press reaches the canvas; the canvas hands it to the board.
    win::PostMessage(canvas->GetHWND(), win::kWmLButtonDown, win::kMkLButton,
                     win::PointLparam(300, 300));
    Pump();
    Drag(board, {{300, 300}, {350, 300}, {400, 300}, {450, 300}, {500, 300}});
    EXPECT_NE(shown->Render().pixel(400, 300), before);
    // Red ink on a page that lets the screen through everywhere else.
    EXPECT_EQ(shown->Render().pixel(400, 300), qRgb(242, 24, 24));
    EXPECT_EQ(qAlpha(shown->Render().pixel(400, 500)), 0);

    // The eraser: its cursor window at the eraser's size; a second command makes no second one.
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "eraser"));
    EXPECT_EQ(Module().CurrentPenTool, "eraser");
    ASSERT_TRUE(crest::harness::WaitUntilUi([] { return FindModuleWindow("EraserWnd") != 0; }));
    const win::Hwnd cursor = FindModuleWindow("EraserWnd");
    EXPECT_EQ(win::GetWindowInfo(cursor)->rect, (win::Rect{32, 32, 64, 64}));
    win::PostMessage(canvas->GetHWND(), UM_WND_COMMAND, 64, 2);
    Pump();
    EXPECT_EQ(win::FindWindowsByTitle("EraserWnd").size(), 1u);
    // The eraser takes the ink away.
    Drag(board, {{300, 300}, {350, 300}, {400, 300}, {450, 300}, {500, 300}});
    EXPECT_EQ(qAlpha(shown->Render().pixel(400, 300)), 0);

    // Size code 2: 96 pixels, kept as the Normal eraser size, a new 96 x 96 cursor.
    win::PostMessage(bar->GetHWND(), UM_SET_ERASER_SIZE, 0, 2);
    Pump();
    ASSERT_TRUE(crest::harness::WaitUntilUi([&] {
        const win::Hwnd c = FindModuleWindow("EraserWnd");
        return c != 0 && c != cursor;
    }));
    EXPECT_EQ(Module().NormalEraserSize, 96);
    EXPECT_EQ(bar->EraserSize(), 96);
    auto* next = ui::FromHandle<EraserWnd>(FindModuleWindow("EraserWnd"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Size(), 96);
    EXPECT_EQ(next->GetRect().width, 96);
    // The cursor follows the pointer and ends at the release.
    EXPECT_TRUE(drive::PostMouse(next->GetHWND(), ui::MouseAction::kMove, ui::MouseButton::kLeft,
                                 {10, 10}));
    Pump();
    const win::Rect followed = next->GetRect();
    EXPECT_EQ(followed.width, 96);
    EXPECT_TRUE(
        drive::PostMouse(next->GetHWND(), ui::MouseAction::kUp, ui::MouseButton::kLeft, {10, 10}));
    Pump();
    EXPECT_TRUE(crest::harness::WaitUntilUi([] { return FindModuleWindow("EraserWnd") == 0; }));

    // Pen or select closes the cursor; select lets clicks through again.
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "select"));
    EXPECT_EQ(canvas->GetLayeredAlpha(), 0);
}

TEST_F(NormalPen, TheClearSlideClearsFrom140PixelsAndReturnsToThePen) {
    Open();
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "eraser"));
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "eraser"));
    auto* slider = FindShown<ClearWnd>("NormalClearWnd");
    ASSERT_NE(slider, nullptr);
    const win::Rect r = bar->GetRect();
    const QRect eraser = bar->FindControl("eraser")->GetPos();
    EXPECT_EQ(slider->GetRect(),
              (win::Rect{r.x + eraser.x() - 68, r.y + eraser.y() - 125, 210, 119}));
    EXPECT_EQ(Grab(*slider, "normal_clear").size(), QSize(210, 119));

    const auto slide = [&](int distance) {
        EXPECT_TRUE(drive::PostMouse(slider->GetHWND(), ui::MouseAction::kDown,
                                     ui::MouseButton::kLeft, {30, 85}));
        EXPECT_TRUE(drive::PostMouse(slider->GetHWND(), ui::MouseAction::kMove,
                                     ui::MouseButton::kLeft, {30 + distance, 85}));
        EXPECT_TRUE(drive::PostMouse(slider->GetHWND(), ui::MouseAction::kUp,
                                     ui::MouseButton::kLeft, {30 + distance, 85}));
        Pump();
    };
    slide(139);
    EXPECT_EQ(slider->KnobX(), 18);
    EXPECT_EQ(Module().CurrentPenTool, "eraser");
    slide(140);
    ASSERT_TRUE(crest::harness::WaitUntilUi([] { return Module().CurrentPenTool == "pen"; }));
    EXPECT_EQ(slider->KnobX(), 19);
    EXPECT_FALSE(slider->IsVisible());
    EXPECT_TRUE(bar->Find<ui::Option>("pen")->IsSelected());
}

TEST_F(NormalPen, CommandsWithoutAControlOnlyRaiseAndThePalettePostsOnlyAPicture) {
    Open();
    // Clear (lParam 4) with no drawing control: the bar goes topmost, nothing breaks.
    bar->SetTopmost(false);
    EXPECT_EQ(ClearScreen(), 1);
    Pump();
    EXPECT_TRUE(bar->IsTopmost());
    EXPECT_EQ(canvas->Current(), nullptr);

    for (const char* answer : {"input", "empty"}) {
        KitbagAnswers(answer);
        ASSERT_TRUE(ClickIn("NormalEpenWnd", "tool"));
        Pump();
    }
    EXPECT_TRUE(host.texts.empty());
    KitbagAnswers("/shots/a.png");
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "tool"));
    Pump();
    EXPECT_EQ(host.texts, (std::vector<std::string>{"T|ScreenCapture|/shots/a.png"}));
    const std::vector<std::string> calls = KitbagCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "KB_OpenKitbag " + boardFolder_);

    // A folder that does not fit the palette's 260-byte buffer opens no palette.
    Module().BoardFolder = "/" + std::string(259, 'x');
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "tool"));
    EXPECT_EQ(KitbagCalls().size(), 3u);
    Module().BoardFolder = "/" + std::string(258, 'x');
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "tool"));
    EXPECT_EQ(KitbagCalls().size(), 4u);
}

TEST_F(NormalPen, TheCanvasForgetsItselfAndItsBoardsAndTheExportsRunCleanAfter) {
    Open();
    ASSERT_TRUE(ClickIn("NormalEpenWnd", "pen"));
    const win::Hwnd board = Module().CurrentBoardWindow;
    ASSERT_NE(board, 0u);
    // Keys that were never selected change nothing.
    CCaptureEdit* current = canvas->Current();
    canvas->ShowPage(7);
    canvas->HidePage(7);
    EXPECT_EQ(canvas->Current(), current);
    EXPECT_EQ(Module().CurrentBoardWindow, board);

    CloseEBoardWnd();
    ASSERT_TRUE(crest::harness::WaitUntilUi([] { return FindModuleWindow("NormalPenWnd") == 0; }));
    EXPECT_EQ(Module().CurrentPenCanvas, 0u);
    EXPECT_EQ(Module().CurrentBoardWindow, 0u);
    EXPECT_FALSE(win::IsWindow(board));
    EXPECT_FALSE(ShowEPenWnd());
    EXPECT_FALSE(HideEPenWnd());
    EXPECT_EQ(ClearScreen(), 0);
}

}  // namespace
}  // namespace deskpanel::testing
