/*
 * Calls the exports of libkitbag.so through the pointers bound by the fixture, and checks return
 * values, window places and caller buffers. A call that opens a window returns after that window
 * has closed, so a test first registers a WhenShown callback that inspects the window and brings
 * about its end. What the callback sees is kept in captured locals and compared after the call.
 * The test clock moves when a test advances it, whereas the outside tools are real processes and
 * need the real waiting that Await supplies.
 */
#include <unistd.h>

#include <QCursor>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "exports_fixture.h"
#include "platform/proc/process_list.h"
#include "platform/ui/controls.h"
#include "platform/win/messaging.h"

namespace kitbag::test {
namespace {

namespace t = crest::ui::testing;
namespace win = crest::win;

// The names stand in ordinal order, so ordinal n pairs with names[n - 1] and both lookups must
// give the same address. Ordinal 7 must be absent, so a further export has to be added to this
// list and its limits.
TEST_F(KitbagExportsTest, SixExportsByNameAndByOrdinal) {
    const auto& lib = *Kitbag().library;
    const char* names[] = {"KB_OpenScreenshots", "KB_OpenKitbag",  "KB_OpenAddBook",
                           "KB_OpenQuestionWnd", "KB_OpenHelpWnd", "KB_InstallTimerFont"};
    for (std::uint32_t ordinal = 1; ordinal <= 6; ++ordinal) {
        void* by_name = lib.Find(names[ordinal - 1]);
        ASSERT_NE(by_name, nullptr) << names[ordinal - 1];
        EXPECT_EQ(lib.FindOrdinal(ordinal), by_name) << ordinal;
    }
    EXPECT_EQ(lib.FindOrdinal(7), nullptr);
}

TEST_F(KitbagExportsTest, PaletteOpensAboveTheButtonAndRefusesASecondCopy) {
    win::Rect rect;
    bool topmost = false;
    int second_call = -1;
    int palettes = 0;
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            rect = w.GetRect();
            topmost = w.IsTopmost();
            EXPECT_TRUE(t::SaveGrab(w, TempFile("kitbag_palette.png")));
            char other[kKitbagTextBuffer] = "other";
            // Made from inside the first call, while its palette is still open. It has to return 1
            // without adding a window, which the count of KitbagWnd titles on the next line
            // confirms.
            second_call = Kitbag().open_kitbag(anchor->hwnd(), other);
            for (const auto& info : win::EnumWindows()) palettes += info.title == "KitbagWnd";
            EXPECT_TRUE(t::Click(w, "closebtn"));
        },
        alive);
    char text[kKitbagTextBuffer] = "D:\\截图";
    EXPECT_EQ(Kitbag().open_kitbag_by_ordinal(anchor->hwnd(), text), 1);
    // 460 left of the cursor, 320 above the button's top, 500 x 320.
    EXPECT_EQ(rect, (win::Rect{1100 - 460, 740 - 320, 500, 320}));
    EXPECT_TRUE(topmost);
    EXPECT_EQ(second_call, 1);
    EXPECT_EQ(palettes, 1);
    // No tool was run before the palette closed, so the caller's text comes back unchanged.
    EXPECT_STREQ(text, "D:\\截图");
    EXPECT_EQ(win::FindWindowByTitle("KitbagWnd"), 0u);
}

// Five calls form a chain, where the outcome of one depends on the one before. The first loses the
// focus with the cursor at 1121, inside the button, which arms the guard. The second is answered
// by the guard and uses it up, and the third opens normally. The fourth loses the focus at 1120,
// one pixel further left, which arms nothing, so the fifth opens at once.
TEST_F(KitbagExportsTest, ASecondClickOnTheButtonClosesThePalette) {
    // The click lands 79 pixels left of the button's right edge: the palette
    // loses the focus and goes, and the call that click makes opens nothing.
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            QCursor::setPos(1200 - 79, 770);
            w.OnKillFocus();
        },
        alive);
    char text[kKitbagTextBuffer] = "";
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);

    bool shown = false;
    // Has its own flag so that it can be switched off before the test ends. The callback stays
    // pending through the guarded call, which shows no window, and runs in the call after it.
    auto closer = std::make_shared<bool>(true);
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            shown = true;
            EXPECT_TRUE(t::Click(w, "closebtn"));
        },
        closer);
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    EXPECT_FALSE(shown);  // the guard answered at once
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    EXPECT_TRUE(shown);  // and the next call opens the palette again
    *closer = false;

    // Focus lost to a click on the strip's border: closed, but no guard.
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            QCursor::setPos(1200 - 80, 770);
            w.OnKillFocus();
        },
        alive);
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    shown = false;
    // A new flag is needed because the old one was set to false and still belongs to the earlier
    // callback.
    closer = std::make_shared<bool>(true);
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            shown = true;
            t::PressKey(w, Qt::Key_Return);  // swallowed
            t::PressKey(w, Qt::Key_Escape);  // closes
        },
        closer);
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    EXPECT_TRUE(shown);
    *closer = false;
}

// A plain window with the tool's title takes the tool's place. The click must then leave the
// palette visible, unlike the outside tools further down, which hide it. The visibility is read
// before closebtn is clicked, since that click ends the palette.
TEST_F(KitbagExportsTest, AToolWhoseWindowExistsIsNotOpenedAgain) {
    win::MessageWindow ruler(win::WindowSpec::Of("RulerMainWnd", "RulerMainWnd"),
                             [](win::Message& m) { return win::DefWindowProc(m); });
    bool still_open = false;
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            EXPECT_TRUE(t::Click(w, "Rulerbtn"));
            still_open = w.IsVisible();
            EXPECT_TRUE(t::Click(w, "closebtn"));
        },
        alive);
    char text[kKitbagTextBuffer] = "";
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    EXPECT_TRUE(still_open);
}

// The peer's command line, read from /proc.
// The newest outside tool this test started: other runs of the suite start
// their own, which must not be taken for it.
std::vector<pid_t> OwnPeers() {
    const auto processes = crest::proc::ListProcesses();
    const auto descends_from_us = [&](pid_t pid) {
        // Follows parent links through one snapshot of the process list until this test's own
        // process turns up. The limit of 64 steps ends the walk if the links should form a loop;
        // reaching pid 1 or a parent missing from the snapshot counts as not ours.
        for (int depth = 0; pid > 1 && depth < 64; ++depth) {
            if (pid == getpid()) return true;
            const auto it =
                std::find_if(processes.begin(), processes.end(),
                             [&](const crest::proc::ProcessEntry& e) { return e.pid == pid; });
            if (it == processes.end()) return false;
            pid = it->parent;
        }
        return false;
    };
    // Keeps the order of the process list, because PeerArguments takes the last entry as the
    // newest.
    std::vector<pid_t> pids;
    for (const auto& entry : processes) {
        if (crest::proc::MatchesImageName(entry, "mindaxis") && descends_from_us(entry.parent))
            pids.push_back(entry.pid);
    }
    return pids;
}

std::vector<std::string> PeerArguments() {
    const auto pids = OwnPeers();
    if (!pids.empty()) {
        const pid_t pid = pids.back();  // the newest
        std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> args;
        std::string arg;
        // In /proc each argument ends with a zero byte, so an argument is complete when the zero
        // is met: "a", 0, "1|1", 0 gives two entries. Blanks inside an argument do not split it.
        for (char c : s.str()) {
            if (c == '\0') {
                args.push_back(arg);
                arg.clear();
            } else {
                arg += c;
            }
        }
        return args;
    }
    return {};
}

// Serves events until `done` or a real-time limit (the outside tool is a
// real process).
bool Await(const std::function<bool()>& done) {
    // 1000 rounds of 10 ms allow about ten seconds, plus the time spent serving events. The
    // condition is tested once more after the last wait, so a success in that final round still
    // counts.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        t::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Runs one test body for both palette buttons that start the outside tool. The parameter is the
// button's control name, and the body derives from it the window title to wait for and the
// arguments to expect.
class OutsideTool : public KitbagExportsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutsideTool, PaletteWaitsHiddenUntilTheToolsWindowsAreGone) {
    const bool second_mode = std::string(GetParam()) == "YiTiDuoJiebtn";
    const char* title = second_mode ? "一题多解" : "Mindaxis工具";
    win::Hwnd palette = 0, backdrop = 0, tool = 0;
    std::vector<std::string> args;
    bool hidden = false, alive_after_focus_loss = false, open_before_close = false;
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& w) {
            palette = w.GetHWND();
            EXPECT_TRUE(t::Click(w, GetParam()));
            hidden = !w.IsVisible();
            backdrop = win::FindWindowByTitle("FullBKWnd");
            // The assignment inside the condition keeps the tool's handle for the close below;
            // zero means that its window is not there yet. A failed ASSERT_TRUE leaves this
            // callback only, so the checks after open_kitbag still run.
            ASSERT_TRUE(Await([&] { return (tool = win::FindWindowByTitle(title)) != 0; }));
            args = PeerArguments();
            w.OnKillFocus();  // the focus going to the tool does not close the palette
            alive_after_focus_loss = win::IsWindow(palette);
            // Moves the test clock 100 ms and serves events while the tool is open; palette and
            // backdrop must both survive this. The same step is repeated once the tool's window is
            // gone, and then the palette has to end without any click, or open_kitbag would not
            // return.
            clock->Advance(std::chrono::milliseconds(100));
            t::ProcessEvents();
            open_before_close = win::IsWindow(palette) && win::IsWindow(backdrop);
            win::PostMessage(tool, win::kWmClose);
            ASSERT_TRUE(Await([&] { return !win::IsWindow(tool); }));
            clock->Advance(std::chrono::milliseconds(100));
            t::ProcessEvents();
        },
        alive);
    char text[kKitbagTextBuffer] = "";
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), text), 1);
    EXPECT_TRUE(hidden);
    ASSERT_NE(backdrop, 0u);
    // Asserted before the entries are read, because PeerArguments gives an empty list when no tool
    // process is found.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], ProgramDir() + "/Mindaxis/mindaxis");
    // The handle handed to the tool depends on the mode: the palette's own in the second mode, the
    // backdrop's in the other.
    EXPECT_EQ(args[1], std::to_string(second_mode ? palette : backdrop));
    EXPECT_EQ(args[2], second_mode ? "1|1" : "0|1");
    EXPECT_EQ(args[3], "1");
    EXPECT_EQ(args[4], "0");
    EXPECT_TRUE(alive_after_focus_loss);
    EXPECT_TRUE(open_before_close);
    // Nothing of the palette outlives the call.
    EXPECT_FALSE(win::IsWindow(backdrop));
    EXPECT_FALSE(win::IsWindow(palette));
}

INSTANTIATE_TEST_SUITE_P(BothModes, OutsideTool, ::testing::Values("Mindaxisbtn", "YiTiDuoJiebtn"));

TEST_F(KitbagExportsTest, HelpWindowCoversTheScreenOverItsOwner) {
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    const std::string page = TempFile("help.html");
    std::ofstream(page) << "<html><head><title>帮助</title></head><body>帮助</body></html>";
    win::Rect rect;
    // Both flags start opposite to the expected result, so the test fails if the callback does not
    // run.
    bool topmost = true, owner_enabled = true;
    WhenShown(
        "HelpWnd",
        [&](crest::ui::SkinnedWindow& w) {
            rect = w.GetRect();
            topmost = w.IsTopmost();
            owner_enabled = win::IsWindowEnabled(anchor->hwnd());
            EXPECT_TRUE(t::Click(w, "closebtn"));
        },
        alive);
    EXPECT_EQ(Kitbag().open_help(anchor->hwnd(), page.c_str()), 1);
    EXPECT_EQ(rect, (win::Rect{0, 0, 1280, 800}));
    EXPECT_FALSE(topmost);
    EXPECT_FALSE(owner_enabled);
    // The owner was disabled while the help window was open and must be usable again when the call
    // returns.
    EXPECT_TRUE(win::IsWindowEnabled(anchor->hwnd()));
}

TEST_F(KitbagExportsTest, ScreenshotHandsItsOutputToTheCallersBuffer) {
#ifndef KITBAG_TEST_HAVE_TOOLS
    GTEST_SKIP() << "the tools library is not in this build";
#endif
    // Closed before a region was saved: the output, and so the buffer, is empty.
    bool shown = false;
    WhenShown(
        "ScreenshotsWnd",
        [&](crest::ui::SkinnedWindow& w) {
            shown = true;
            // Posted, not sent, so the close is handled by the message loop after this callback
            // has returned.
            win::PostMessage(w.GetHWND(), win::kWmClose);
        },
        alive);
    // The array works in both directions: "/tmp" goes in, and the output replaces it, even when
    // that output is empty.
    char text[kKitbagTextBuffer] = "/tmp";
    EXPECT_EQ(Kitbag().open_screenshots(0, text), 1);
    EXPECT_TRUE(shown);
    EXPECT_STREQ(text, "");

    // From the palette: hidden while the screenshot runs, closed after it.
    bool palette_hidden = false;
    WhenShown(
        "KitbagWnd",
        [&](crest::ui::SkinnedWindow& palette) {
            // Registered before the click, because the click below runs the screenshot. The
            // reference to the palette can be used inside, as the palette is merely hidden at that
            // time.
            WhenShown(
                "ScreenshotsWnd",
                [&](crest::ui::SkinnedWindow& w) {
                    palette_hidden = !palette.IsVisible();
                    win::PostMessage(w.GetHWND(), win::kWmClose);
                },
                alive);
            EXPECT_TRUE(t::Click(palette, "Screenshotsbtn"));
        },
        alive);
    char folder[kKitbagTextBuffer] = "/tmp";
    // Nothing clicks closebtn here: the palette has to close by itself once the screenshot has
    // ended.
    EXPECT_EQ(Kitbag().open_kitbag(anchor->hwnd(), folder), 1);
    EXPECT_TRUE(palette_hidden);
    EXPECT_STREQ(folder, "");
    EXPECT_EQ(win::FindWindowByTitle("KitbagWnd"), 0u);
}

// Clicks a control of the tile at `position` of the chooser's page.
void ClickTile(crest::ui::SkinnedWindow& w, int position, const std::string& name) {
    // Renders first so that the tiles have been laid out before a position is read. The part is
    // looked up inside its own tile, because tiles on a page share control names such as
    // "Changebtn", and the click goes to the centre of that part.
    w.Render();
    auto* list = dynamic_cast<crest::ui::Container*>(w.FindControl("Videolist"));
    ASSERT_NE(list, nullptr);
    crest::ui::Control* part = list->GetItemAt(position)->FindControl(name);
    ASSERT_NE(part, nullptr);
    t::ClickAt(w, part->GetPos().center());
}

TEST_F(KitbagExportsTest, TextbookChooserHandsTheChosenBooksToTheCaller) {
    // The shipped catalogue: twelve books for universities, on two pages.
    std::string pages;
    win::Rect place;
    WhenShown(
        "AddBookWnd",
        [&](crest::ui::SkinnedWindow& w) {
            pages = w.FindControl("PagNumShow")->GetText();
            // For the fixture's anchor this comes to left 675 (1000 - 325) and top 445 (740 -
            // 295). The bottom edge, 1095, lies below the 800-high screen, so the window is not
            // pulled back into view.
            place = w.GetRect();
            ClickTile(w, 1, "Changebtn");
            ClickTile(w, 0, "Changebtn");
            EXPECT_TRUE(t::Click(w, "SaveBtn"));
        },
        alive);
    std::vector<BookRecord*> books;
    EXPECT_EQ(Kitbag().open_add_book(anchor->hwnd(), "英语", "大学", &books), 1);
    EXPECT_EQ(pages, "2");
    // Centred on its owner, the caller's window (left 1000, top 740, 200 x 60).
    EXPECT_EQ(place, (win::Rect{1000 + (200 - 850) / 2, 740 + (60 - 650) / 2, 850, 650}));
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0]->name, "大学英语综合教程");
    EXPECT_EQ(books[1]->name, "大学英语听说教程");
    EXPECT_EQ(books[1]->website.rfind("https://", 0), 0u);
    // The vector holds plain pointers, so the caller releases the records through FreeBooks before
    // the same vector goes into the next call.
    FreeBooks(books);

    // The subject text is not read; closing hands nothing over.
    WhenShown(
        "AddBookWnd", [&](crest::ui::SkinnedWindow& w) { EXPECT_TRUE(t::Click(w, "closebtn")); },
        alive);
    EXPECT_EQ(Kitbag().open_add_book(anchor->hwnd(), "数学", "中小学", &books), 1);
    EXPECT_TRUE(books.empty());
    // A chooser already open answers 1 at once.
    win::MessageWindow open(win::WindowSpec::Of("AddBookWnd", "AddBookWnd"),
                            [](win::Message& m) { return win::DefWindowProc(m); });
    EXPECT_EQ(Kitbag().open_add_book(anchor->hwnd(), "英语", "大学", &books), 1);
}

TEST_F(KitbagExportsTest, TimerFontIsInstalledForTheUser) { EXPECT_EQ(Kitbag().install_font(), 1); }

}  // namespace
}  // namespace kitbag::test
