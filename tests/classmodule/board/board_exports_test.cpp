// The board, pen and roll-call exports: what they do themselves and what
// they hand the openers of their windows, with stand-in windows.
#include <filesystem>

#include "board_fixture.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/lectern/exported_functions.h"
#include "fake_windows.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "platform/proc/process.h"
#include "platform/proc/process_list.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using Commands = std::vector<std::pair<win::Wparam, win::Lparam>>;
using Calls = std::vector<std::string>;

class BoardExports : public BoardTest {};

// The openers are replaced by functions that record each request and return a dummy handle, so the
// test sees what the export would have opened without a real board. They capture locals by
// reference; the fixture's ResetOpeners drops them at the end.
TEST_F(BoardExports, ShowEBoardWndOpensByExactModeAndShowsAnOpenBoardAgain) {
    std::vector<EboardRequest> boards;
    std::vector<DesktopPenRequest> desktops;
    Openers().eboard = [&](const EboardRequest& r) {
        boards.push_back(r);
        return win::Hwnd{1};
    };
    Openers().desktopPen = [&](const DesktopPenRequest& r) {
        desktops.push_back(r);
        return win::Hwnd{1};
    };

    ShowEBoardWnd(0, "eboard", "/lesson/a", 7, false);  // not a mode: the folder only
    EXPECT_EQ(Module().BoardFolder, "/lesson/a");
    EXPECT_TRUE(boards.empty() && desktops.empty());

    ShowEBoardWnd(42, "eBoard", "/lesson/b", 7, true);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].place.owner, 0u);  // the owner argument is not used
    EXPECT_EQ(boards[0].place.rect, (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    // A blackboard is not topmost, whereas the desktop pen opened further down is, though both
    // cover the full screen.
    EXPECT_FALSE(boards[0].place.topmost);
    EXPECT_EQ(boards[0].hostThreadId, 7u);
    EXPECT_TRUE(boards[0].groupTeaching);

    // An open (hidden) blackboard is told to show itself again.
    StandInWindow board("EboardWnd");
    // The open board is found by its window title, so a plain window called "EboardWnd" is enough
    // to stop a second opening.
    ShowEBoardWnd(42, "eBoard", "/lesson/b", 7, true);
    Pump();
    EXPECT_EQ(boards.size(), 1u);
    EXPECT_EQ(board.commands(), (Commands{{0, 0}}));

    ShowEBoardWnd(42, "Desktop", "/lesson/desk", 9, false);
    ASSERT_EQ(desktops.size(), 1u);
    EXPECT_EQ(Module().DesktopPicturePath, "/lesson/desk");
    EXPECT_TRUE(desktops[0].place.topmost);
    EXPECT_EQ(desktops[0].place.rect, (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
}

// Normal mode runs two openers in turn, and the handle returned by the canvas opener is passed to
// the bar opener. The fake canvas is a real window, which is what lets the test check its owner.
TEST_F(BoardExports, NormalModeMakesACanvasAndItsBarAndTheNewestCanvasIsCurrent) {
    Calls calls;
    std::vector<std::pair<win::Hwnd, NormalPenBarRequest>> bars;
    Openers().penCanvas = [&](const PenCanvasRequest& r) {
        EXPECT_EQ(r.place.rect, (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
        return ui::Open<FakeCanvas>({r.place.owner, "NormalPenWnd", {r.place.rect}}, &calls);
    };
    Openers().normalPenBar = [&](win::Hwnd canvas, const NormalPenBarRequest& r) {
        bars.emplace_back(canvas, r);
        return canvas;
    };
    StandInWindow host("Aulora");
    // Two calls give two canvases, as an open one is not reused. CurrentPenCanvas moves to the
    // second, while the first stays open until the end of the test.
    ShowEBoardWnd(host.hwnd(), "Normal", "/lesson", 5, false);
    ShowEBoardWnd(host.hwnd(), "Normal", "/lesson", 5, false);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NE(bars[0].first, bars[1].first);
    EXPECT_EQ(Module().CurrentPenCanvas, bars[1].first);
    EXPECT_EQ(win::GetOwner(bars[1].first), host.hwnd());
    // 455 x 64, centred at the bottom, topmost, owned by its canvas.
    EXPECT_EQ(bars[1].second.place.rect,
              (win::Rect{(kScreenWidth - 455) / 2, kScreenHeight - 64, 455, 64}));
    EXPECT_TRUE(bars[1].second.place.topmost);
    EXPECT_EQ(bars[1].second.place.owner, bars[1].first);
    EXPECT_EQ(bars[1].second.hostThreadId, 5u);
    // The fakes hold a pointer to calls, so they are destroyed while it still exists.
    for (const auto& bar : bars) win::DestroyWindow(bar.first);
}

// Each case opens a fresh canvas with a tool already chosen and compares the full, ordered list of
// what reaches it. The canvas is then hidden and destroyed, to check that the exports let go of
// it.
TEST_F(BoardExports, ShowEPenWndAppliesTheToolAgainAndForgetsAClosedCanvas) {
    struct Case {
        const char* tool;
        Calls canvas;
        bool eraserClosed;
    };
    // The lists grow with the tool: none only shows the page, "select" also enables the canvas,
    // and the drawing tools then choose a page mode, colour and width. The pen's colour and width
    // are not set here and come from the module's state as the fixture leaves it. The eraser's 96
    // is the NormalEraserSize set in the loop, and it appears both as the line size and in the
    // command.
    const Case cases[] = {
        {"", {"ShowPage 1"}, false},
        {"select", {"ShowPage 1", "Enable 1"}, false},
        {"pen",
         {"ShowPage 1", "Enable 1", "SelectPage 1 1", "Colour 10,20,30", "LineSize 7",
          "Command 0,1"},
         false},
        {"eraser",
         {"ShowPage 1", "Enable 1", "SelectPage 1 2", "Colour 51,51,51", "LineSize 96",
          "Command 96,2"},
         true},
    };
    for (const Case& c : cases) {
        Calls calls;
        const win::Hwnd canvas = ui::Open<FakeCanvas>({0, "NormalPenWnd", {}}, &calls);
        // Opened for every tool, so the test also proves that the tools other than the eraser
        // leave this window alone.
        StandInWindow eraser("EraserWnd");
        Module().CurrentPenCanvas = canvas;
        Module().CurrentPenTool = c.tool;
        Module().NormalEraserSize = 96;
        EXPECT_TRUE(ShowEPenWnd()) << c.tool;
        // Delivers what is still queued, so that the calls and the close are complete before they
        // are compared.
        Pump();
        EXPECT_EQ(calls, c.canvas) << c.tool;
        EXPECT_EQ(eraser.closes(), c.eraserClosed ? 1 : 0) << c.tool;
        EXPECT_TRUE(win::IsWindowVisible(canvas));

        calls.clear();
        EXPECT_TRUE(HideEPenWnd());
        // Checked without pumping: the canvas is told to hide its page before HideEPenWnd returns.
        EXPECT_EQ(calls, (Calls{"HidePage 1"}));
        EXPECT_FALSE(win::IsWindowVisible(canvas));

        // Once the canvas is gone the exports no longer reach it.
        win::DestroyWindow(canvas);
        Pump();
        calls.clear();
        // Both report false instead of using the dead handle, and CurrentPenCanvas ends as 0.
        EXPECT_FALSE(ShowEPenWnd());
        EXPECT_FALSE(HideEPenWnd());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(Module().CurrentPenCanvas, 0u);
    }
}

TEST_F(BoardExports, TheExportsThatPostByTitleReturnWhetherTheWindowWasThere) {
    struct Case {
        int (*call)();
        const char* title;
        std::pair<win::Wparam, win::Lparam> command;
    };
    const Case cases[] = {
        {&ClearScreen, "NormalEpenWnd", {0, 4}},
        {&CloseRollCallWnd, "RollCallWnd", {0, 1}},
        {&CloseEboardWnd_, "EboardWnd_Bottom_RightWnd", {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 0) << c.title;
        StandInWindow target(c.title);
        EXPECT_EQ(c.call(), 1) << c.title;
        Pump();
        EXPECT_EQ(target.commands(), (Commands{c.command})) << c.title;
    }

    // The pen windows and the subject tools are closed, the blackboard is
    // not; the result says whether a PDF viewer process was ended.
    crest::harness::TempDir dir("pdfviewer");
    const std::string viewer = dir.File("FoxitPhantom");
    // The viewer is recognised by process name alone, so a copy of sleep under that name can play
    // its part. The permissions make the copy executable.
    std::filesystem::copy_file("/bin/sleep", viewer);
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "with a viewer" : "without a viewer");
        std::vector<std::unique_ptr<StandInWindow>> tools;
        for (const char* title :
             {"TimerWnd", "RulerMainWnd", "CProtratorMain", "NormalEpenWnd", "NormalPenWnd"})
            tools.push_back(std::make_unique<StandInWindow>(title));
        StandInWindow board("EboardWnd");
        std::unique_ptr<crest::proc::Child> process;
        if (running) {
            // Sleeping for 30 seconds, the process cannot end by itself within the 5 seconds of
            // the Wait below, so a successful Wait means that CloseEBoardWnd ended it.
            process = crest::proc::StartHidden(viewer, {"30"});
            ASSERT_TRUE(process);
            // The child may not show up under its new name at once; calling the export earlier
            // could miss it and return 0. The count must be exactly 1, so a viewer already running
            // on the machine fails the test.
            ASSERT_TRUE(crest::harness::WaitUntil(
                [] { return crest::proc::CountProcessesByName("FoxitPhantom") == 1; },
                std::chrono::seconds(5)));
        }
        EXPECT_EQ(CloseEBoardWnd(), running ? 1 : 0);
        if (process) {
            EXPECT_TRUE(process->Wait(std::chrono::seconds(5)));
        }
        Pump();
        for (const auto& tool : tools) EXPECT_FALSE(tool->alive());
        EXPECT_TRUE(board.alive());
    }
}

// Follows one roll-call window through its life: opened, shown again for the same class, reloaded
// for another class, and opened anew after it was destroyed.
TEST_F(BoardExports, ShowRollCallWndReusesTheOpenRollCallAndReloadsOnlyAnotherClass) {
    Calls calls;
    std::vector<RollCallRequest> opened;
    Openers().rollCall = [&](const RollCallRequest& r) {
        opened.push_back(r);
        return ui::Open<FakeRollCall>({r.place.owner, "RollCallWnd", {}}, &calls);
    };
    StandInWindow host("Aulora");
    // s4, s7 and s8 carry their position among the eight texts, so two texts swapped on the way to
    // the request would show in the comparison.
    ShowRollCallWnd(host.hwnd(), "http://p/", "u", "t", "s4", "C1", "一班", "s7", "s8", 3, true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].texts,
              (RollCallTexts{"http://p/", "u", "t", "s4", "C1", "一班", "s7", "s8"}));
    EXPECT_EQ(opened[0].place.owner, host.hwnd());
    EXPECT_EQ(opened[0].hostThreadId, 3u);
    EXPECT_TRUE(opened[0].allowClassChange);
    const win::Hwnd rollCall = Module().RollCallWindow;
    ASSERT_NE(rollCall, 0u);
    EXPECT_TRUE(win::IsWindowVisible(rollCall));
    // The opener above passes on no rectangle or topmost flag, so the full-screen placement seen
    // here does not come through it.
    EXPECT_EQ(win::GetWindowInfo(rollCall)->rect, (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_TRUE(win::GetWindowInfo(rollCall)->topmost);
    EXPECT_EQ(Module().CurrentRollCallClassId, "C1");

    // The same class: shown again only; in the group-teaching edition the
    // class chooser follows allowClassChange.
    win::ShowWindow(rollCall, false);
    ShowRollCallWnd(host.hwnd(), "http://p/", "u", "t", "s4", "C1", "一班", "s7", "s8", 3, true);
    // No call at all, although allowClassChange is true: outside the group-teaching edition the
    // flag is not passed to an open window.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(win::IsWindowVisible(rollCall));
    {
        // While a window with this title exists, the module behaves as the group-teaching edition.
        // The block closes it again, so the later calls run without it.
        StandInWindow group("CorvelBrightdesk");
        ShowRollCallWnd(host.hwnd(), "http://p/", "u", "t", "s4", "C1", "一班", "", "", 3, false);
        EXPECT_EQ(calls, (Calls{"AllowClassChange 0"}));
    }
    // Another class reloads the open window.
    calls.clear();
    // Of the changed texts, the reload passes on the fourth and the class id. The new id is also
    // stored, which makes C2 the class that later calls are compared with.
    ShowRollCallWnd(host.hwnd(), "http://p/", "u", "t", "new4", "C2", "二班", "", "", 3, true);
    EXPECT_EQ(calls, (Calls{"Reload new4 C2"}));
    EXPECT_EQ(Module().CurrentRollCallClassId, "C2");
    EXPECT_EQ(opened.size(), 1u);

    // Once it is gone a new one is made.
    win::DestroyWindow(rollCall);
    Pump();
    // The class is still C2, so the second opening shows that the window itself is checked and not
    // just the stored id.
    ShowRollCallWnd(host.hwnd(), "http://p/", "u", "t", "s4", "C2", "二班", "", "", 3, true);
    EXPECT_EQ(opened.size(), 2u);
    win::DestroyWindow(Module().RollCallWindow);
}

TEST_F(BoardExports, WindowsNotInThisBuildAreLoggedAndNothingOpens) {
    // Starts with an old entry to show that AddFile empties the caller's list even when it has no
    // window to open.
    std::vector<crest::FileItem> out = {{"1", "0", "stale.txt", "/x", "/x"}};
    Openers().addFile = nullptr;
    AddFile(0, &out, "", "", "", "", "", "");
    EXPECT_TRUE(out.empty());
    // An opener left empty stands for a window this build does not hold.
    Openers().penCanvas = nullptr;
    ShowEBoardWnd(0, "Normal", "/lesson", 1, false);
    Openers().rollCall = nullptr;
    ShowRollCallWnd(0, "", "", "", "", "C1", "", "", "", 1, false);
    for (const char* window : {"AddFileWnd", "NormalPenWnd", "RollCallWnd"})
        EXPECT_TRUE(Logged("窗口" + std::string(window) + "不在此版本中")) << window;
    // Nothing is stored for a window that did not open. If the class id were kept, a later call
    // for C1 could be taken for one already on show.
    EXPECT_EQ(Module().CurrentPenCanvas, 0u);
    EXPECT_EQ(Module().RollCallWindow, 0u);
    EXPECT_EQ(Module().CurrentRollCallClassId, "");
}

}  // namespace
}  // namespace deskpanel::testing
