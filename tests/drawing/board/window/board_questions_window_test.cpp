// The board window answering questions: the blank box opened over the
// clicked blank and ended by Enter, a click, hiding the board or the host,
// each committing once and going once; the explain button's menu with its
// items drawn by the menu; and a laid-out question as it shows.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <cstdlib>

#include "../timu_sample.h"
#include "board_window_fixture.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/window/do_blank_wnd.h"
#include "drawing/board/window/my_edit.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/tools/new_menu.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

// Falls back to /tmp when TMPDIR is unset, because building a std::string from a null pointer is
// undefined behaviour.
std::string Grabbed(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

// In these tests type 0 goes with a list of options and type 2 with a stem holding
// [blank]...[\blank] pairs. The text between a pair is the answer already filled in.
TIMU Question(int index, int type, std::string stem, std::vector<std::string> options = {}) {
    return testing::MakeTimu(index, type, std::move(stem), std::move(options));
}

// Drives a real board window with synthetic clicks and keys, then checks two outcomes: what the
// window shows and what the recording parent received. Answering sets up the board, At turns a
// rectangle of a page into a click point, Key types into a widget and Count tallies the parent's
// messages. The question with index i sits on page i + 1, so index 0 is looked up in
// m_pageList[1].
class BoardQuestionsWindowTest : public testing::BoardWindowTest {
  protected:
    // A board of 600 x 400 answering these questions.
    PaintDlg* Answering(const std::vector<TIMU>& list, TiMuFlags f, int mode = 1) {
        // The mode flags and the new size are set before SetTiMus, and the events are run in
        // between, so the questions are laid out for a client of 600 x 400 and not for the 800 x
        // 560 the board opens with.
        PaintDlg* dlg = OpenBoard();
        if (dlg == nullptr) return nullptr;
        PaintBoard& board = dlg->Board();
        board.m_bPageMode = true;
        board.m_bEditing = false;
        win::MoveWindow(dlg->GetHWND(), {0, 0, 600, 400});
        drive::ProcessEvents();
        // These pointers lead into the caller's list, which in some tests is a temporary that dies
        // with the calling statement, so they must not be used after this method returns.
        std::vector<const TIMU*> records;
        for (const TIMU& t : list) records.push_back(&t);
        board.SetTiMus(mode, records, f);
        drive::ProcessEvents();
        // Drops the messages of the setup so that Count sees only what a test causes. The answers
        // are a separate list and stay as they are.
        parent.received.clear();
        return dlg;
    }
    // Unit, blank and option rectangles are relative to their page. Only y needs the page's
    // offset; x is the same in the client.
    static QPoint At(PaintDlg& dlg, std::size_t page, const QRect& r) {
        return QPoint(r.center().x(), dlg.Board().PageTop(page) + r.center().y());
    }
    int Count(win::MessageId id) const {
        int n = 0;
        for (const auto& g : parent.received) n += g.id == id ? 1 : 0;
        return n;
    }
    // Both events are delivered synchronously, and the release goes to the same widget as the
    // press. The widget must therefore still exist after handling its key press, even when that
    // key is Enter and ends the box.
    static void Key(QWidget* w, int key, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &up);
    }
};

TEST_F(BoardQuestionsWindowTest, TheBlankBoxOpensOverTheBlankAndEveryEndCommitsOnceAndGoesOnce) {
    TiMuFlags f;
    f.bDo = true;
    // Each entry is one way to end the input. They all run through the same checks below, and the
    // name is streamed into the messages to tell which one failed.
    const std::vector<std::pair<const char*, std::function<void(PaintDlg&, CDoBlankWnd&)>>> ends = {
        {"Enter in the field",
         [](PaintDlg&, CDoBlankWnd& box) { Key(box.Edit(), Qt::Key_Return); }},
        {"a click on the board",
         [](PaintDlg& dlg, CDoBlankWnd&) {
             // The board is 400 high here, so y 390 is still inside it, close to the bottom edge.
             drive::ClickAt(dlg, {5, 390});
         }},
        {"the board hidden",
         [](PaintDlg& dlg, CDoBlankWnd&) { win::ShowWindow(dlg.GetHWND(), false); }},
        {"the host's UM_INPUT_DONE",
         [](PaintDlg& dlg, CDoBlankWnd&) { win::SendMessage(dlg.GetHWND(), UM_INPUT_DONE); }}};
    for (const auto& [name, end] : ends) {
        parent.answers.clear();
        // Taken before the board opens and compared after it is destroyed, so a board or box that
        // stays registered shows up as a difference.
        const int windows = ui::detail::AdoptedCount();
        PaintDlg* dlg = Answering({Question(0, 2, "x[blank][\\blank]y")}, f);
        ASSERT_NE(dlg, nullptr) << name;
        const QRect blank = dlg->Board().m_pageList[1]->drawTiMu.arrBlankRects.at(0);
        drive::ClickAt(*dlg, At(*dlg, 1, blank));
        drive::ProcessEvents();
        CDoBlankWnd* box = dlg->BlankBoxWindow();
        ASSERT_NE(box, nullptr) << name;
        // The box pointer must not be used once the input has ended, so the later check goes by
        // the handle.
        const win::Hwnd boxHwnd = box->GetHWND();
        EXPECT_TRUE(box->IsVisible()) << name;
        EXPECT_TRUE(box->IsTopmost()) << name;
        // Without an owner the box is not taken away along with the board by the window system;
        // the board has to close it itself.
        EXPECT_EQ(win::GetOwner(boxHwnd), 0u) << name;
        const win::Rect board = dlg->GetRect();
        // The box is 27 high whatever the blank's height and is centred on it: for a blank 21 high
        // it starts (27 - 21) / 2 = 3 above the blank.
        const int top = dlg->Board().PageTop(1) + blank.y() - (27 - blank.height()) / 2;
        EXPECT_EQ(box->GetRect(),
                  (win::Rect{board.x + blank.x(), board.y + top, blank.width(), 27}))
            << name;
        EXPECT_EQ(box->Edit()->geometry(), QRect(0, 0, blank.width(), 27)) << name;
        Key(box->Edit(), Qt::Key_4, "4");
        Key(box->Edit(), Qt::Key_2, "2");
        EXPECT_EQ(box->GetText(), "42") << name;
        if (name == ends.front().first)
            box->Widget()->grab().save(QString::fromStdString(Grabbed("blank_box.png")));

        end(*dlg, *box);
        drive::ProcessEvents();
        // The answer is wrapped in three spaces on each side as it is written back between the
        // tags, so 42 typed into the empty blank becomes "   42   ". The count of one matters
        // because ending the input can also hide or deactivate the box, and that must not commit
        // again.
        EXPECT_FALSE(win::IsWindow(boxHwnd)) << name;
        EXPECT_EQ(dlg->BlankBoxWindow(), nullptr) << name;
        EXPECT_EQ(Count(UM_LOAD_COMPELETE), 1) << name;
        ASSERT_EQ(parent.answers.size(), 1u) << name;
        EXPECT_EQ(parent.answers[0].strContent, "x[blank]   42   [\\blank]y") << name;
        EXPECT_EQ(Count(UM_OPEN_PICTURES), 0) << name;
        // Events are run once more after Destroy so that teardown left to the event loop is
        // finished before the windows are counted.
        dlg->Destroy();
        drive::ProcessEvents();
        EXPECT_EQ(ui::detail::AdoptedCount(), windows) << name;
    }
}

TEST_F(BoardQuestionsWindowTest, ABoardClosedWithItsBoxOpenKeepsTheAnswerAndTakesTheBox) {
    TiMuFlags f;
    f.bDo = true;
    PaintDlg* dlg = Answering({Question(0, 2, "[blank]a[\\blank]")}, f);
    ASSERT_NE(dlg, nullptr);
    const QRect blank = dlg->Board().m_pageList[1]->drawTiMu.arrBlankRects.at(0);
    drive::ClickAt(*dlg, At(*dlg, 1, blank));
    CDoBlankWnd* box = dlg->BlankBoxWindow();
    ASSERT_NE(box, nullptr);
    // The box starts with the text already between the tags, here "a", and SetText then replaces
    // it as typing would.
    EXPECT_EQ(box->GetText(), "a");
    box->SetText("b");
    const win::Hwnd boxHwnd = box->GetHWND();
    // The close is sent while the box is still open, with no Enter or click before it, so the
    // commit has to come from the closing itself. From here on only the handle and the parent's
    // records are used.
    win::SendMessage(dlg->GetHWND(), win::kWmClose);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(boxHwnd));
    ASSERT_EQ(parent.answers.size(), 1u);
    EXPECT_EQ(parent.answers[0].strContent, "[blank]   b   [\\blank]");
}

TEST_F(BoardQuestionsWindowTest, TheExplainButtonOpensTheMenuWhoseItemsTheMenuDraws) {
    TiMuFlags f;
    f.bShowExplain = true;
    // Two questions are laid out and the second is used, so the index 1 expected at the end cannot
    // be mistaken for a default of 0.
    PaintDlg* dlg = Answering({Question(0, 0, "a", {"x"}), Question(1, 0, "b", {"y"})}, f);
    ASSERT_NE(dlg, nullptr);
    const DRAWTIMU& q = dlg->Board().m_pageList[2]->drawTiMu;
    const TIMUSHOWUNIT* button = nullptr;
    // The button is an ordinary picture unit of the question and is recognised by the file name in
    // its text.
    for (const auto& u : q.arrUnits)
        if (u->bPicture && u->strText.find("explain_normal.png") != std::string::npos)
            button = u.get();
    ASSERT_NE(button, nullptr);
    const QRect r(button->x, button->y, button->cx, button->cy);
    drive::ClickAt(*dlg, At(*dlg, 2, r));
    drive::ProcessEvents();
    CNewMenu* menu = dlg->QuestionMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(harness::WaitUntilUi([&] { return menu->isVisible(); }, harness::kUiDeadline));
    const win::Rect board = dlg->GetRect();
    // The menu hangs from the button's lower left corner in screen coordinates. Adding y and
    // height gives the first row below the button, whereas QRect::bottom() would be one less.
    EXPECT_EQ(menu->pos(),
              QPoint(board.x + r.x(), board.y + dlg->Board().PageTop(2) + r.y() + r.height()));

    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Mindaxis");
    EXPECT_EQ(actions[1]->text(), "一题多解");
    ASSERT_EQ(menu->Texts().size(), 2u);
    EXPECT_EQ(*menu->Texts()[1], "一题多解");
    for (QAction* a : actions) EXPECT_EQ(menu->actionGeometry(a).size(), QSize(60, 25));
    // The item under the pointer is light grey, the other white; the text grey.
    menu->setActiveAction(actions[0]);
    const QImage shown = menu->grab().toImage();
    shown.save(QString::fromStdString(Grabbed("question_menu.png")));
    const QRect first = menu->actionGeometry(actions[0]);
    const QRect second = menu->actionGeometry(actions[1]);
    // The mask removes the alpha byte, leaving RRGGBB. Both samples are taken near the item's top
    // right corner to read the fill and not the text.
    EXPECT_EQ(shown.pixel(first.right() - 1, first.top() + 2) & 0xFFFFFF, 0xF2F2F2u);
    EXPECT_EQ(shown.pixel(second.right() - 1, second.top() + 2) & 0xFFFFFF, 0xFFFFFFu);
    bool greyText = false;
    for (int x = first.left(); x < first.right(); ++x)
        for (int y = first.top(); y < first.bottom(); ++y) {
            const QRgb p = shown.pixel(x, y);
            // Equal channels below 200 count as grey text; the highlighted background is 0xF2, or
            // 242, and so does not.
            greyText = greyText || (qRed(p) < 200 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    EXPECT_TRUE(greyText);

    // Each item names the question to the parent.
    actions[0]->trigger();
    actions[1]->trigger();
    menu->hide();
    drive::ProcessEvents();
    // The two messages are kept in order of arrival, so the comparison checks their sequence as
    // well as their values. The wparam is the question's index 1, not its page number 2.
    std::vector<std::pair<win::MessageId, win::Wparam>> got;
    for (const auto& g : parent.received)
        if (g.id == UM_PAGE_PART || g.id == UM_PAGES_DONE) got.push_back({g.id, g.wparam});
    EXPECT_EQ(got, (std::vector<std::pair<win::MessageId, win::Wparam>>{{UM_PAGE_PART, 1},
                                                                        {UM_PAGES_DONE, 1}}));
}

TEST_F(BoardQuestionsWindowTest, ALaidOutAnswerCardShowsItsChosenOption) {
    TiMuFlags f;
    f.bDo = true;
    f.bShowExplain = true;
    TIMU choice = Question(0, 0, "Which is red?", {"apple", "sky", "grass"});
    TIMU blanks = Question(1, 2, "2 + 2 = [blank]4[\\blank], 3 + 3 = [blank][\\blank]");
    PaintDlg* dlg = Answering({choice, blanks}, f);
    ASSERT_NE(dlg, nullptr);
    PaintBoard& board = dlg->Board();
    const QRect apple = board.m_pageList[1]->drawTiMu.arrOptionRects.at(0);
    drive::ClickAt(*dlg, At(*dlg, 1, apple));
    drive::ProcessEvents();
    ASSERT_EQ(board.m_timuList[0]->arrSelected, std::vector<int>{0});
    const QImage shown = drive::Grab(*dlg);
    shown.save(QString::fromStdString(Grabbed("answer_card.png")));
    // The chosen box's middle is its blue dot, at the start of the option.
    const TIMUSHOWUNIT* box = nullptr;
    // Option pictures carry their option's number in nItem, so 0 picks the box of "apple".
    for (const auto& u : board.m_pageList[1]->drawTiMu.arrUnits)
        if (u->bPicture && u->nItem == 0) box = u.get();
    ASSERT_NE(box, nullptr);
    const QPoint middle(box->x + box->cx / 2, board.PageTop(1) + box->y + box->cy / 2);
    EXPECT_EQ(shown.pixel(middle) & 0xFFFFFF, 0x51B2D5u);
    // One click on an option reports the answer exactly once.
    EXPECT_EQ(Count(UM_LOAD_COMPELETE), 1);
}

}  // namespace
}  // namespace crest::ink
