// The blackboard: pages as drawing controls kept while hidden, the page bar,
// the page list, new page, save and exit, the palette's screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/board/eboard_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/board/prompt_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "harness/ui_test.h"
#include "pen_fixture.h"
#include "platform/gfx/screen_source.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_stack.h"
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

// Open() fills board and pageBar, so a test has to call it before it uses Label, Enabled or Press.
class Blackboard : public PenTest {
  protected:
    void SetUp() override {
        // The base goes first, so that the screen source set here is the one that stays in force.
        PenTest::SetUp();
        // The page pictures are captures of this program's own windows.
        crest::gfx::SetScreenSource({});
    }
    // Returns nothing so that ASSERT may be used; a failed ASSERT ends only this function, not the
    // test that called it.
    void Open() {
        ShowEBoardWnd(0, "eBoard", boardFolder_.c_str(), 5, false);
        Pump();
        board = FindShown<EboardWnd>("EboardWnd");
        ASSERT_NE(board, nullptr);
        pageBar = FindShown("EboardWnd_Mid_RightWnd");
        ASSERT_NE(pageBar, nullptr);
    }
    // The control is not checked for null, so the name must be one the page bar's skin has,
    // spelled as there ("totaltpage").
    std::string Label(const char* name) const { return pageBar->FindControl(name)->GetText(); }
    bool Enabled(const char* name) const { return pageBar->FindControl(name)->IsEnabled(); }
    // Presses and releases at x 37, the middle of the 74 wide bar. The tests use y 40 for page up
    // and y 120 for the page list.
    void Press(int y) {
        EXPECT_TRUE(drive::PostMouse(pageBar->GetHWND(), ui::MouseAction::kDown,
                                     ui::MouseButton::kLeft, {37, y}));
        EXPECT_TRUE(drive::PostMouse(pageBar->GetHWND(), ui::MouseAction::kUp,
                                     ui::MouseButton::kLeft, {37, y}));
        Pump();
    }
    // Pages are numbered from 1, so page 2 has its picture at temp/2.bmp.
    std::string Picture(int n) const {
        return boardFolder_ + "/temp/" + std::to_string(n) + ".bmp";
    }

    HostWindow host{"CorvelBrightdesk"};
    EboardWnd* board = nullptr;
    ui::SkinnedWindow* pageBar = nullptr;
};

TEST_F(Blackboard, AFreshBoardIsPageOneOfOneWithThePenAndWhiteInk) {
    Open();
    EXPECT_EQ(Label("currentpage"), "1");
    EXPECT_EQ(Label("totaltpage"), "1");
    // With one page there is nowhere to turn, so both arrows are off.
    EXPECT_FALSE(Enabled("pageup"));
    EXPECT_FALSE(Enabled("pagedown"));
    auto* tools = FindShown("EboardWnd_Bottom_MidWnd");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->Find<ui::Option>("pen")->IsSelected());
    PenWnd* canvas = board->Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetTitle(), "PenWnd");
    EXPECT_EQ(canvas->GetLayeredAlpha(), 1);
    EXPECT_EQ(canvas->PageCount(), 1u);
    // The canvas and the board must report the same pen, white with width 5.
    EXPECT_EQ(canvas->PenStyle(), (PenStyleBlock{255, 255, 255, 5}));
    EXPECT_EQ(board->Pen(), (PenStyleBlock{255, 255, 255, 5}));
    // White ink over the green board, which shows where the page is transparent.
    const win::Hwnd page1 = Module().CurrentBoardWindow;
    // The stroke runs along y 300, so the pixel at (400, 300) is ink while (400, 500), 200 lower,
    // stays untouched and transparent.
    Drag(page1, {{300, 300}, {400, 300}, {500, 300}});
    const QImage page = ui::WindowFromHandle(page1)->Render();
    EXPECT_EQ(page.pixel(400, 300), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(page.pixel(400, 500)), 0);
    // The satellites where the board puts them.
    const struct {
        const char* title;
        win::Rect rect;
    } places[] = {
        {"LogoWnd", {23, 17, 95, 54}},
        {"EboardWnd_Mid_RightWnd", {kScreenWidth - 74, kScreenHeight / 2, 74, 263}},
        {"EboardWnd_Bottom_MidWnd", {(kScreenWidth - 455) / 2, kScreenHeight - 64, 455, 64}},
        {"EboardWnd_Bottom_RightWnd", {kScreenWidth - 250, kScreenHeight - 64, 240, 64}}};
    // The places follow from the screen size. The tool bar is centred by (kScreenWidth - 455) / 2,
    // both bottom bars are 64 high and end at the lower edge, and the right one, 240 wide from
    // kScreenWidth - 250, leaves 10 free.
    for (const auto& p : places) {
        auto* w = FindShown(p.title);
        ASSERT_NE(w, nullptr) << p.title;
        EXPECT_EQ(w->GetRect(), p.rect) << p.title;
        Grab(*w, p.title);
    }
}

TEST_F(Blackboard, NeitherTheDrawingControlsWindowNorAnEmptyLogoShowsOverTheBoard) {
    Open();
    ASSERT_NE(board->Canvas(), nullptr);
    const QWidget* canvas = board->Canvas()->Widget();
    // Each page's control sits on the canvas at its empty site: a window
    // inside the canvas's own, of no size, never one of its own on the screen.
    int controls = 0;
    for (ui::SkinnedWindow* w : ui::WindowsInZOrder()) {
        if (w->GetTitle() != "CaptureEdit" || w->Widget() == nullptr) continue;
        ++controls;
        EXPECT_FALSE(w->Widget()->isWindow());
        EXPECT_EQ(w->Widget()->window(), canvas);
        EXPECT_TRUE(w->Widget()->geometry().isEmpty()) << w->Widget()->geometry().width();
    }
    EXPECT_GT(controls, 0);
    // The logo window shows its picture and nothing else: without one it
    // shows nothing and takes no press.
    auto* logo = FindShown("LogoWnd");
    ASSERT_NE(logo, nullptr);
    logo->FindControl("main")->SetAttribute("bkimage", "eboard/no-such-logo.png");
    const QImage shown = logo->Render();
    ASSERT_FALSE(shown.isNull());
    int drawn = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) drawn += qAlpha(shown.pixel(x, y)) != 0 ? 1 : 0;
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(logo->InputRegion().isEmpty());
}

TEST_F(Blackboard, ATouchStrokeInksThePageAsThePointersDoes) {
    // A finger on the canvas over the page (which hands the press to the
    // page, whose capture then takes the moves), or on the page itself.
    Open();
    const win::Hwnd page1 = Module().CurrentBoardWindow;
    ui::SkinnedWindow* page = ui::WindowFromHandle(page1);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(board->Canvas(), nullptr);
    const struct {
        ui::SkinnedWindow* touched;
        int y;
    } cases[] = {{board->Canvas(), 300}, {page, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touched->GetTitle());
        crest::harness::TouchStroke(*c.touched, {{300, c.y}, {400, c.y}, {500, c.y}});
        Pump();
        const QImage shown = page->Render();
        EXPECT_EQ(shown.pixel(400, c.y), qRgb(255, 255, 255));
        EXPECT_EQ(qAlpha(shown.pixel(400, c.y + 100)), 0);
    }
    EXPECT_EQ(ui::CapturingWindow(), nullptr);
}

// Keeps the handles of pages 1 and 2 and compares them after each turn: the same handle coming
// back shows that a page's control was kept and not made anew from a picture.
TEST_F(Blackboard, PagesAreAddedTurnedAndListedWithTheirOwnPictures) {
    Open();
    PenWnd* canvas = board->Canvas();
    const win::Hwnd page1 = Module().CurrentBoardWindow;
    Drag(page1, {{300, 300}, {400, 300}, {500, 300}});
    // Compares a pixel on the stroke with one beside it, so no fixed colour is needed. It reads
    // page 1 by its handle, whichever page is current.
    const auto inked = [&] {
        const QImage shown = ui::WindowFromHandle(page1)->Render();
        return shown.pixel(400, 300) != shown.pixel(400, 500);
    };
    ASSERT_TRUE(inked());
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(WaitUntilUi([&] { return Label("currentpage") == "2"; }));
    EXPECT_EQ(Label("totaltpage"), "2");
    EXPECT_TRUE(Enabled("pageup"));
    EXPECT_FALSE(Enabled("pagedown"));
    // Leaving page 1 writes its picture.
    EXPECT_TRUE(fs::exists(Picture(1)));
    // The picture is what the screen shows there: page 1's white stroke.
    // (Offscreen, the screen picture shows no green board beneath the
    // layered canvas, so only the ink is checked.)
    const QImage picture(QString::fromStdString(Picture(1)));
    // The picture is smaller than the screen by 180 across and 120 down.
    ASSERT_EQ(picture.size(), QSize(kScreenWidth - 80 - 100, kScreenHeight - 60 - 60));
    // The picture begins at screen point (100, 60), so the stroke's pixel (400, 300) is found at
    // (300, 240).
    EXPECT_EQ(picture.pixel(400 - 100, 300 - 60), qRgb(255, 255, 255));
    // The label and the new control are waited for separately; the label reading "2" is not taken
    // as proof that the control is made.
    ASSERT_TRUE(WaitUntilUi([&] { return canvas->PageCount() == 2; }));
    const win::Hwnd page2 = Module().CurrentBoardWindow;
    EXPECT_NE(page2, page1);
    // The other page's board is only hidden: its strokes stay.
    EXPECT_TRUE(win::IsWindow(page1));
    EXPECT_FALSE(win::IsWindowVisible(page1));

    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(WaitUntilUi([&] { return Label("totaltpage") == "3"; }));
    // Page up from page 3 to 2: the same control comes back.
    Press(40);
    // Comparing with page 2's old handle shows that turning back shows the kept control.
    ASSERT_TRUE(WaitUntilUi([&] { return Module().CurrentBoardWindow == page2; }));
    EXPECT_EQ(Label("currentpage"), "2");
    EXPECT_TRUE(Enabled("pagedown"));
    // Still three: turning back made no new control.
    EXPECT_EQ(canvas->PageCount(), 3u);

    // "add" on page 2 of 3 pictures page 2 and leaves page 3's picture alone.
    const auto page3Written = fs::last_write_time(Picture(3));
    // Picture 2 was written earlier, so it is removed: only a fresh write by "add" can bring it
    // back.
    fs::remove(Picture(2));
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(WaitUntilUi([&] { return Label("totaltpage") == "4"; }));
    EXPECT_TRUE(fs::exists(Picture(2)));
    EXPECT_EQ(fs::last_write_time(Picture(3)), page3Written);
    // The new page goes to the end of the list, so from page 2 the board jumps to 4, not to 3.
    EXPECT_EQ(Label("currentpage"), "4");

    // The list: one picture a page, the current page marked; a click goes there.
    Press(120);
    auto* list = FindShown("BoardListWnd");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRect(), (win::Rect{kScreenWidth - 300, kScreenHeight / 3, 220, 530}));
    EXPECT_EQ(list->FindControl("client")->GetMinHeight(), 440);
    // The current page is listed with a picture too, though it has not been left yet.
    EXPECT_EQ(board->Pages().Pictures(),
              (std::vector<std::string>{Picture(1), Picture(2), Picture(3), Picture(4)}));
    // This control of the page bar is hidden while the list is open and must come back once a page
    // is chosen.
    ASSERT_FALSE(pageBar->FindControl("spred")->IsVisible());
    // The options are made in page order: the second is page 2.
    std::vector<ui::Option*> options;
    // A std::function, because the lambda calls itself and needs a name with a known type. It
    // visits parents before children and siblings in item order, so the options come out in the
    // order they were added.
    std::function<void(ui::Control*)> collect = [&](ui::Control* c) {
        if (auto* o = dynamic_cast<ui::Option*>(c); o != nullptr && o->GetName() == "option")
            options.push_back(o);
        if (auto* k = dynamic_cast<ui::Container*>(c))
            for (int i = 0; i < k->GetCount(); ++i) collect(k->GetItemAt(i));
    };
    collect(list->Root());
    // Asserted before the fixed indexes below; index 3 is page 4, the current one, and index 1 is
    // page 2.
    ASSERT_EQ(options.size(), 4u);
    EXPECT_TRUE(options[3]->IsSelected());
    EXPECT_FALSE(options[1]->IsSelected());
    drive::ClickAt(*list, options[1]->GetPos().center());
    Pump();
    ASSERT_TRUE(WaitUntilUi([&] { return Label("currentpage") == "2"; }));
    EXPECT_EQ(Module().CurrentBoardWindow, page2);
    EXPECT_TRUE(pageBar->FindControl("spred")->IsVisible());
    // Choosing a page also ends the list window, which may take some turns of the event loop.
    EXPECT_TRUE(WaitUntilUi([] { return FindModuleWindow("BoardListWnd") == 0; }));

    // Back on page 1 its board shows the stroke it was left with.
    Press(40);
    ASSERT_TRUE(WaitUntilUi([&] { return Module().CurrentBoardWindow == page1; }));
    EXPECT_TRUE(win::IsWindowVisible(page1));
    EXPECT_FALSE(win::IsWindowVisible(page2));
    EXPECT_TRUE(inked());
}

// Fills the board to its limit of 10 and checks that the next "add" changes nothing but shows the
// prompt.
TEST_F(Blackboard, TheEleventhPageIsRefusedWithThePrompt) {
    Open();
    // The nine pages are added directly to the page list, which spares nine clicks and their
    // pictures; with the first page that makes 10.
    for (int i = 0; i < 9; ++i) board->Pages().Add();
    ASSERT_EQ(board->Pages().total(), 10);
    bool prompted = false;
    // Set up before the click: the result is checked straight after it with no wait, so the prompt
    // has to appear and be closed while the click is still running.
    crest::harness::WhenShown<PromptWnd>("PromptWnd", [&](PromptWnd& w) {
        prompted = true;
        EXPECT_EQ(w.FindControl("text")->GetText(), "黑板个数已达上限！");
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    // The checks in the callback run only if the prompt came, so its coming is checked by itself.
    EXPECT_TRUE(prompted);
    EXPECT_EQ(board->Pages().total(), 10);
    // The mask behind the prompt must go too.
    EXPECT_TRUE(WaitUntilUi([] { return FindModuleWindow("MaskWnd") == 0; }));
}

TEST_F(Blackboard, SavingWritesEveryPageIntoTheChosenFolder) {
    Open();
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(WaitUntilUi([&] { return Label("totaltpage") == "3"; }));
    // The test never makes this folder, so saving has to create it.
    const std::string chosen = boardFolder_ + "/saved/P";
    std::string suggested;
    // Only the save dialog gets an answer; the handler notes the suggested name and returns the
    // chosen path.
    ui::SetFileDialogHandler(
        {nullptr, [&](const ui::SaveFileRequest& r) -> std::optional<std::string> {
             suggested = r.suggestedName;
             EXPECT_EQ(r.title, "保存白板");
             return chosen;
         }});
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "save"));
    // The handler holds references to locals of this test, so it is taken away as soon as the
    // click has returned.
    ui::SetFileDialogHandler({});
    // Searching backwards from position 0 matches only at the start, so this tests the prefix; the
    // rest of the name is left open.
    ASSERT_EQ(suggested.rfind("eboard.", 0), 0u);
    // The chosen path is used as a folder and the suggested name as the stem: page 2 is saved as
    // P/<suggested>_2.bmp.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(fs::exists(chosen + "/" + suggested + "_" + std::to_string(n) + ".bmp")) << n;
    EXPECT_TRUE(WaitUntilUi([] { return FindModuleWindow("MaskWnd") == 0; }));
}

// Page 2 is made current before the exit, so a board that started over at page 1 would be noticed.
TEST_F(Blackboard, ExitHidesAndTheNextOpeningReturnsToThatPage) {
    Open();
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "add"));
    ASSERT_TRUE(WaitUntilUi([&] { return Label("currentpage") == "2"; }));
    const win::Hwnd page2 = Module().CurrentBoardWindow;
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_RightWnd", "close"));
    // The message to the host marks the end of the exit; the windows are looked at only after it.
    ASSERT_TRUE(WaitUntilUi([&] { return !host.texts.empty(); }));
    EXPECT_EQ(host.texts, (std::vector<std::string>{"T|HideEBoardWnd"}));
    for (const char* title : {"EboardWnd", "LogoWnd", "EboardWnd_Mid_RightWnd",
                              "EboardWnd_Bottom_MidWnd", "EboardWnd_Bottom_RightWnd", "PenWnd"})
        EXPECT_FALSE(win::IsWindowVisible(FindModuleWindow(title))) << title;
    EXPECT_FALSE(win::IsWindowVisible(page2));

    // The board pointer from the first opening is used again below: the same window is shown, not
    // a second one.
    ShowEBoardWnd(0, "eBoard", boardFolder_.c_str(), 5, false);
    // Both are awaited, since the board being visible does not yet mean that its page is.
    ASSERT_TRUE(WaitUntilUi([&] { return board->IsVisible() && win::IsWindowVisible(page2); }));
    EXPECT_EQ(Label("currentpage"), "2");
    EXPECT_TRUE(win::IsWindowVisible(FindModuleWindow("LogoWnd")));
    EXPECT_EQ(Module().CurrentBoardWindow, page2);
    auto* tools = FindShown("EboardWnd_Bottom_MidWnd");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->Find<ui::Option>("pen")->IsSelected());
}

// The stub answers the palette's call at once with the given path, which must reach the host
// unchanged.
TEST_F(Blackboard, AScreenshotFromThePaletteHidesTheBoardAndGoesToTheHost) {
    Open();
    KitbagAnswers("/shots/b.png");
    ASSERT_TRUE(ClickIn("EboardWnd_Bottom_MidWnd", "tool"));
    ASSERT_TRUE(WaitUntilUi([&] { return !host.texts.empty(); }));
    // Exactly one message: the board hides here without the HideEBoardWnd text that its own exit
    // sends.
    EXPECT_EQ(host.texts, (std::vector<std::string>{"T|ScreenCapture|/shots/b.png"}));
    EXPECT_FALSE(board->IsVisible());
    EXPECT_FALSE(win::IsWindowVisible(FindModuleWindow("PenWnd")));
}

}  // namespace
}  // namespace deskpanel::testing
