// The textbook chooser offscreen, driven by control names, on small
// catalogues written as the classroom PCs keep them (GBK).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "kitbag/add_book_wnd.h"
#include "kitbag/operation_log.h"
#include "platform/proc/shell_open.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_owner.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"

namespace kitbag {
namespace {

namespace ui = crest::ui;
namespace drive = crest::harness::drive;

// Describes a catalogue for Write(). Book numbers count from 1, and the braces at the call fill
// the fields in order: {12, {2, 11}} is twelve books of which 2 and 11 have a shared site.
struct Catalogue {
    int books = 0;
    // Book numbers whose website is that of the book before them.
    std::vector<int> shared_sites = {};
    // Book numbers whose website is no web address.
    std::vector<int> local_sites = {};
};

// Gives a distinct address for each number, so an expected website can be worked out from the book
// number.
std::string Site(int n) { return "https://books.example.edu/b" + std::to_string(n); }

class Chooser : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        SetLogFolder(tmp.path() + "/log");
        // Records the address and reports success, so no browser starts while the tests run.
        crest::proc::SetShellOpenerForTesting([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        // The window was given a pointer to result, so it goes before the records in result are
        // freed.
        window.reset();
        FreeBooks(result);
        crest::proc::SetShellOpenerForTesting({});
        UiTest::TearDown();
    }

    // Writes the catalogue: the books of "其他"/"大学", and one book each of
    // another subject and another grade stage that must not show.
    std::string Write(const Catalogue& c) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<Root>\n";
        xml +=
            "<Subject Name=\"英语\"><GradeStage Name=\"大学\">"
            "<TeachingMaterial Name=\"别的学科\" Website=\"https://x.example/1\"/>"
            "</GradeStage></Subject>\n<Subject Name=\"其他\">\n"
            "<GradeStage Name=\"中小学\"><TeachingMaterial Name=\"别的学段\" "
            "Website=\"https://x.example/2\"/></GradeStage>\n<GradeStage Name=\"大学\">\n";
        for (int n = 1; n <= c.books; ++n) {
            std::string site = Site(n);
            for (int s : c.shared_sites)
                if (s == n) site = Site(n - 1);
            for (int s : c.local_sites)
                if (s == n) site = "/usr/bin/xterm";
            xml += "<TeachingMaterial Name=\"教材" + std::to_string(n) + "\" Website=\"" + site +
                   "\" Type=\"综合\"/>\n";
        }
        xml += "</GradeStage>\n</Subject>\n</Root>\n";
        const std::string path = tmp.path() + "/TeachingMaterialInfo.xml";
        std::ofstream(path, std::ios::binary) << crest::text::Utf8ToAnsi(xml);
        return path;
    }
    // Writes the catalogue before the window exists, since the window takes its path in the
    // constructor. Ownership stays with the fixture; the returned reference is valid until
    // TearDown.
    CAddBookWnd& Open(const Catalogue& c) {
        window = std::make_unique<ui::Owned<CAddBookWnd>>("大学", &result, Write(c));
        ui::WindowOptions options;
        options.rect = {0, 0, 850, 650};
        options.visible = true;
        EXPECT_NE(window->Create(0, "AddBookWnd", options), 0u);
        window->Render();  // laid out, so controls have their places
        return *window;
    }
    // Takes the position on the page shown, from 0, and not the book number: position 1 on page 2
    // is book 11.
    ui::Control* Tile(int position) { return window->BookList()->GetItemAt(position); }
    ui::Control* TilePart(int position, const std::string& name) {
        ui::Control* tile = Tile(position);
        return tile == nullptr ? nullptr : tile->FindControl(name);
    }
    // Clicks a control of the tile at `position` on the page.
    void ClickTile(int position, const std::string& name) {
        // Laid out again before each click, because an earlier click may have changed the page or
        // its tiles and the point is taken from the control's current place.
        window->Render();
        ui::Control* part = TilePart(position, name);
        ASSERT_NE(part, nullptr) << name << " of tile " << position;
        drive::ClickAt(*window, part->GetPos().center());
    }
    std::vector<std::string> TileNames() {
        std::vector<std::string> names;
        for (int i = 0; i < window->BookList()->GetCount(); ++i)
            names.push_back(TilePart(i, "bookname")->GetText());
        return names;
    }
    // The page buttons' texts, "-" for a hidden one, and the selected one in [].
    std::string Pager() {
        // Puts the four buttons into one string, so one comparison covers texts, hidden buttons
        // and the selection: "5 [6] 7 8" is the second group with page 6 open.
        std::string text;
        for (const char* name : {"1btn", "2btn", "3btn", "4btn"}) {
            auto* b = window->Find<ui::Option>(name);
            std::string label = b->IsVisible() ? b->GetText() : "-";
            if (b->IsSelected()) label = "[" + label + "]";
            text += (text.empty() ? "" : " ") + label;
        }
        return text;
    }
    bool Visible(const std::string& name) { return window->FindControl(name)->IsVisible(); }
    bool Enabled(const std::string& name) { return window->FindControl(name)->IsEnabled(); }
    std::string Text(const std::string& name) { return window->FindControl(name)->GetText(); }
    // Goes through the entry box and its button as a user would, so the check of the typed text is
    // tested as well.
    void Go(const std::string& page) {
        window->FindControl("PagNum")->SetText(page);
        ASSERT_TRUE(drive::Click(*window, "gobtn"));
    }

    crest::harness::TempDir tmp;
    std::unique_ptr<ui::Owned<CAddBookWnd>> window;
    std::vector<BookRecord*> result;
    std::vector<std::string> opened;
};

TEST_F(Chooser, TwentyBooksMakeThreePages) {
    CAddBookWnd& w = Open({20});
    EXPECT_EQ(Text("PagNumShow"), "3");
    // The entry box starts with the number of pages, not with the current page, which is 1 here.
    EXPECT_EQ(Text("PagNum"), "3");
    EXPECT_EQ(Pager(), "[1] 2 3 -");
    // Three pages fit the four page buttons, so the buttons that change groups are hidden and not
    // just disabled.
    EXPECT_FALSE(Visible("nextbtn"));
    EXPECT_FALSE(Visible("upbtn"));
    EXPECT_FALSE(Enabled("SaveBtn"));
    ASSERT_EQ(TileNames().size(), 9u);
    EXPECT_EQ(TileNames().front(), "教材1");
    // The pictures cycle web1, web2, web0.
    EXPECT_NE(TilePart(0, "bookimage")->BkImage().find("web1.png"), std::string::npos);
    EXPECT_NE(TilePart(1, "bookimage")->BkImage().find("web2.png"), std::string::npos);
    EXPECT_NE(TilePart(2, "bookimage")->BkImage().find("web0.png"), std::string::npos);
    EXPECT_EQ(TilePart(0, "bookname")->GetToolTip(), "教材1");

    ASSERT_TRUE(drive::Click(w, "3btn"));
    // Nine books to a page: pages 1 and 2 take 18 of the 20, and two are left for page 3.
    EXPECT_EQ(TileNames(), (std::vector<std::string>{"教材19", "教材20"}));
    EXPECT_EQ(Pager(), "1 2 [3] -");
    EXPECT_EQ(w.logic().current_page(), 3);
}

// The edge case of the page count: 18 / 9 leaves no remainder, so there must be no empty third
// page.
TEST_F(Chooser, EighteenBooksMakeExactlyTwoPages) {
    CAddBookWnd& w = Open({18});
    EXPECT_EQ(Text("PagNumShow"), "2");
    EXPECT_EQ(Pager(), "[1] 2 - -");
    ASSERT_TRUE(drive::Click(w, "2btn"));
    ASSERT_EQ(TileNames().size(), 9u);
    EXPECT_EQ(TileNames().back(), "教材18");
}

TEST_F(Chooser, TenPagesInGroupsOfFour) {
    CAddBookWnd& w = Open({90});
    EXPECT_EQ(Pager(), "[1] 2 3 4");
    EXPECT_TRUE(Visible("nextbtn"));
    EXPECT_TRUE(Enabled("nextbtn"));
    EXPECT_FALSE(Enabled("upbtn"));

    ASSERT_TRUE(drive::Click(w, "nextbtn"));
    EXPECT_EQ(Pager(), "[5] 6 7 8");
    // The next group opens on its first page, 5, whose first book is (5 - 1) x 9 + 1 = 37.
    EXPECT_EQ(TileNames().front(), "教材37");
    EXPECT_TRUE(Enabled("upbtn"));
    ASSERT_TRUE(drive::Click(w, "nextbtn"));
    EXPECT_EQ(Pager(), "[9] 10 - -");
    EXPECT_FALSE(Enabled("nextbtn"));
    // The page buttons are named by place and not by page: in the third group the second button is
    // page 10, which starts with book 82.
    ASSERT_TRUE(drive::Click(w, "2btn"));
    EXPECT_EQ(TileNames().front(), "教材82");

    // Back two groups; "upbtn" is disabled again in the first.
    window->FindControl("upbtn")->Activate();
    // Goes from page 10 to page 5, the first page of the group before, and not to the page with
    // the same place in that group.
    EXPECT_EQ(Pager(), "[5] 6 7 8");
    EXPECT_TRUE(Enabled("nextbtn"));
    window->FindControl("upbtn")->Activate();
    EXPECT_EQ(Pager(), "[1] 2 3 4");
    EXPECT_FALSE(Enabled("upbtn"));
    EXPECT_EQ(TileNames().front(), "教材1");

    // Page 6: the second group with its second button.
    Go("6");
    EXPECT_EQ(Pager(), "5 [6] 7 8");
    EXPECT_EQ(TileNames().front(), "教材46");
    EXPECT_TRUE(Enabled("upbtn"));
    EXPECT_TRUE(Enabled("nextbtn"));
    // Pages that do not exist, and no number, change nothing.
    for (const std::string entry : {"11", "0", "abc", ""}) {
        Go(entry);
        EXPECT_EQ(w.logic().current_page(), 6) << entry;
    }
    Go("10");
    EXPECT_EQ(Pager(), "9 [10] - -");
    EXPECT_FALSE(Enabled("nextbtn"));
}

TEST_F(Chooser, AtMostFourTicksAndTheFifthIsRefused) {
    CAddBookWnd& w = Open({12});
    for (int i = 0; i < 4; ++i) ClickTile(i, "Changebtn");
    EXPECT_TRUE(Enabled("SaveBtn"));
    EXPECT_TRUE(TilePart(3, "deletebtn")->IsVisible());
    // Compares ticked and unticked tiles with each other instead of with a fixed colour, so the
    // test holds when the colours change.
    EXPECT_EQ(TilePart(3, "itemVertical")->GetAttribute("bordercolor"),
              TilePart(0, "itemVertical")->GetAttribute("bordercolor"));
    EXPECT_NE(TilePart(3, "itemVertical")->GetAttribute("bordercolor"),
              TilePart(4, "itemVertical")->GetAttribute("bordercolor"));

    std::string prompt;
    // Set up before the click, because the prompt is opened and answered while ClickTile runs; its
    // text is compared straight afterwards, without waiting.
    crest::harness::WhenShown<ui::SkinnedWindow>("GenericPromptWnd", [&](ui::SkinnedWindow& p) {
        prompt = p.FindControl("MessageText")->GetText();
        EXPECT_TRUE(drive::Click(p, "comfirmBtn"));
    });
    ClickTile(4, "Changebtn");
    EXPECT_EQ(prompt, "最多只能选择四本教材！");
    // The refusal has to leave the option control unselected as well as the count at 4, or the
    // page would show five ticks for four books.
    EXPECT_FALSE(dynamic_cast<ui::Option*>(TilePart(4, "Changebtn"))->IsSelected());
    EXPECT_FALSE(TilePart(4, "deletebtn")->IsVisible());
    EXPECT_EQ(w.logic().chosen_count(), 4);

    // Unticking frees a place; the last untick disables saving.
    ClickTile(0, "Changebtn");
    EXPECT_FALSE(TilePart(0, "deletebtn")->IsVisible());
    ClickTile(4, "Changebtn");
    EXPECT_TRUE(dynamic_cast<ui::Option*>(TilePart(4, "Changebtn"))->IsSelected());
    // Book 1 was replaced by book 5, so these four positions are the ones ticked now; unticking
    // them brings the count to 0.
    for (int i : {1, 2, 3, 4}) ClickTile(i, "Changebtn");
    EXPECT_FALSE(Enabled("SaveBtn"));
}

// Ticks book 11 before book 2, so a result in the order of the ticks would fail.
TEST_F(Chooser, SaveHandsTheTickedBooksOverInCatalogueOrder) {
    // Books 2 and 11 share their sites with books 1 and 10.
    CAddBookWnd& w = Open({12, {2, 11}});
    ASSERT_TRUE(drive::Click(w, "2btn"));
    ClickTile(1, "Changebtn");  // book 11
    ASSERT_TRUE(drive::Click(w, "1btn"));
    ClickTile(1, "Changebtn");  // book 2
    EXPECT_FALSE(TilePart(0, "deletebtn")->IsVisible());
    // The tick of book 11, not of book 10 with the same site, on a later page.
    ASSERT_TRUE(drive::Click(w, "2btn"));
    // Page 2 has been rebuilt since the tick, so this shows that ticks are kept with the books and
    // not with the tile controls.
    EXPECT_TRUE(TilePart(1, "deletebtn")->IsVisible());
    EXPECT_FALSE(TilePart(0, "deletebtn")->IsVisible());

    ASSERT_TRUE(drive::Click(w, "SaveBtn"));
    ASSERT_EQ(result.size(), 2u);
    // Records are told apart by number: book 2 is handed over although its website is that of book
    // 1.
    EXPECT_EQ(result[0]->number, 2);
    EXPECT_EQ(result[0]->name, "教材2");
    EXPECT_EQ(result[0]->website, Site(1));
    EXPECT_EQ(result[1]->number, 11);
    EXPECT_EQ(result[1]->subject, "其他");
    EXPECT_EQ(result[1]->grade_stage, "大学");
    EXPECT_EQ(result[1]->type, "综合");
    EXPECT_TRUE(result[1]->selected);
}

TEST_F(Chooser, ClosingHandsNothingOverAndKeysDoNotClose) {
    CAddBookWnd& w = Open({3});
    // With a book ticked, the empty result below shows that closing drops the choice, not that
    // there was none.
    ClickTile(0, "Changebtn");
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) drive::PressKey(w, key);
    EXPECT_NE(w.GetHWND(), 0u);
    ASSERT_TRUE(drive::Click(w, "closebtn"));
    drive::ProcessEvents();
    EXPECT_EQ(w.GetHWND(), 0u);
    EXPECT_TRUE(result.empty());
}

TEST_F(Chooser, OnlyWebAddressesAreOpened) {
    // The second list is left empty and the third makes book 2 the one with a local path.
    Open({3, {}, {2}});
    ClickTile(0, "bookimage");
    ClickTile(0, "bookname");
    ClickTile(1, "bookname");  // "/usr/bin/xterm"
    // Picture and name both open the site, so tile 0 gives two entries; the path of tile 1 does
    // not reach the opener.
    EXPECT_EQ(opened, (std::vector<std::string>{Site(1), Site(1)}));
}

TEST_F(Chooser, NoCatalogueGivesOneEmptyPage) {
    // Builds the window by hand, since Open() would write a catalogue first.
    window = std::make_unique<ui::Owned<CAddBookWnd>>("大学", &result, tmp.path() + "/none.xml");
    ASSERT_NE(window->Create(0, "AddBookWnd"), 0u);
    EXPECT_EQ(Text("PagNumShow"), "0");
    EXPECT_EQ(Text("PagNum"), "0");
    // The first page button stays visible and selected even with 0 pages.
    EXPECT_EQ(Pager(), "[1] - - -");
    EXPECT_EQ(window->BookList()->GetCount(), 0);
}

// The list dragged and flicked on the test clock, made shorter than its tiles.
TEST_F(Chooser, DragAndWheelScrollTheListOnItsTimer) {
    // Installed before the window is opened, so that the list's timer runs on the time that tick()
    // advances.
    const auto clock = crest::win::UseManualClock();
    CAddBookWnd& w = Open({9});
    BookListUI& list = *w.BookList();
    // Shorter than the tiles it holds; without this there would be no scroll range to drag
    // through.
    list.SetAttribute("height", "240");
    w.Render();
    ASSERT_GT(list.GetScrollRange().height(), 0);
    // Moves the clock by one timer period and then pumps, since the timer's work is done when its
    // message is handled.
    auto tick = [&] {
        clock->Advance(std::chrono::milliseconds(kInertiaTickMs));
        crest::win::ProcessPendingMessages();
    };
    // Pressed on the list between two tiles, pulled up by 60, let go after a pause.
    const QPoint start(list.GetPos().center().x(), list.GetPos().top() + 160);
    w.InputMouse(ui::ControlEvent::kMouseDown, start);
    EXPECT_TRUE(list.TimerRunning());
    EXPECT_EQ(w.GetCursor(), ui::CursorShape::kHand);
    w.InputMouse(ui::ControlEvent::kMouseMove, start - QPoint(0, 60));
    tick();
    EXPECT_EQ(list.GetScrollPos().y(), 60);
    // This tick sees the pointer where it already was, so the release at the same point has a
    // speed of 0. Without it the last 60 could count as a flick.
    tick();
    w.InputMouse(ui::ControlEvent::kMouseUp, start - QPoint(0, 60));
    EXPECT_FALSE(list.TimerRunning());  // no movement since the last tick: no inertia
    EXPECT_EQ(w.GetCursor(), ui::CursorShape::kArrow);

    // The wheel towards the user runs on for a few ticks, then stops.
    drive::Wheel(w, list.GetPos().center(), -1);
    EXPECT_TRUE(list.TimerRunning());
    // The count keeps a timer that does not stop from looping for ever; the check after the loop
    // then fails.
    for (int i = 0; i < 20 && list.TimerRunning(); ++i) tick();
    EXPECT_FALSE(list.TimerRunning());
    EXPECT_GT(list.GetScrollPos().y(), 60);
    // Takes the manual clock away again, so that later tests do not wait on a clock that nobody
    // advances.
    crest::win::SetClock(nullptr);
}

TEST_F(Chooser, APageAsTheTeacherSeesIt) {
    CAddBookWnd& w = Open({14});
    ClickTile(0, "Changebtn");
    ClickTile(4, "Changebtn");
    const std::string png = tmp.path() + "/chooser.png";
    ASSERT_TRUE(drive::SaveGrab(w, png));
    // With the variable set, the picture is also copied to the path it names. Overwriting is asked
    // for because copy_file would otherwise throw on a second run, when the file is already there.
    if (const char* keep = std::getenv("KITBAG_CHOOSER_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    const QImage grab = drive::Grab(w);
    EXPECT_EQ(grab.size(), QSize(850, 650));
}

}  // namespace
}  // namespace kitbag
