// The board's questions: taking them over as pages, answering them with the
// pointer (options, blanks, the explain button, page turning), and a typed
// blank answer written back, reported and shown again.

#include <gtest/gtest.h>

#include "board_host_stand_in.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/paint_board.h"
#include "harness/temp_dir.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"
#include "timu_sample.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;
using Message = BoardHostStandIn::Message;

// Drives a PaintBoard through its own handlers against a host that records messages, answers,
// input boxes, menus and cursor shapes. Set turns question records into pages behind a header
// page, so without pictures question 0 is on page 1 and question 1 on page 2. Click and Move send
// window points taken from the rectangles laid out on those pages, and the checks read both the
// board's stored questions and what reached the host. Type 0 lets one option be chosen, type 1
// several, and type 2 has blanks to type in.
TIMU Question(int index, int type, std::string stem, std::vector<std::string> options = {}) {
    return testing::MakeTimu(index, type, std::move(stem), std::move(options));
}

class BoardQuestionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.client = {800, 600};
        board =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        board->OnInitDialog();
        board->PlaceScrollBars();
        board->m_bPageMode = true;
        board->m_bEditing = false;
        imag = proc::ProgramFolder() + "/imag";
    }
    void Set(const std::vector<TIMU>& list, TiMuFlags f, int mode = 1) {
        // The records point into list, which the callers build as a temporary, so later reads of
        // m_timuList rely on the board keeping its own questions.
        std::vector<const TIMU*> records;
        for (const TIMU& t : list) records.push_back(&t);
        board->SetTiMus(mode, records, f);
        // Anything sent while the questions are taken over is dropped, so later counts start from
        // zero.
        host.messages.clear();
    }
    static TiMuFlags Doing() {
        TiMuFlags f;
        f.bDo = true;
        return f;
    }
    PICTUREPAGE& Page(std::size_t i) { return *board->m_pageList.at(i); }
    // The window point at the middle of a rectangle of page i (the strip at its top).
    Point At(std::size_t i, const QRect& r) {
        // Rectangles are in page coordinates, so only y needs the page's top added. A rectangle at
        // (10, 20) of 100 x 30 on a page whose top is 200 gives (59, 234), as QRect's centre
        // rounds down.
        return {r.center().x(), board->PageTop(i) + r.center().y()};
    }
    void Click(Point pt) {
        BoardPointer e;
        e.pt = pt;
        e.buttons = BoardPointer::kButtonLeft;
        board->OnLButtonDown(e);
        e.buttons = 0;
        board->OnLButtonUp(e);
    }
    void Move(Point pt) {
        BoardPointer e;
        e.pt = pt;
        board->OnMouseMove(e);
    }
    // The box picture of option j of page i.
    std::string Box(std::size_t i, int j) {
        // Picture units hold full paths under imag; the part after that folder is what the kRadio
        // and kCheck names are compared with.
        for (const auto& u : Page(i).drawTiMu.arrUnits)
            if (u->bPicture && u->nItem == j) return u->strText.substr(imag.size());
        return {};
    }
    std::vector<Message> Sent(std::uint32_t id) const {
        std::vector<Message> out;
        for (const Message& m : host.messages)
            if (m.msg == id) out.push_back(m);
        return out;
    }
    // Returned by value, so the rectangle stays usable after the page is laid out again; at()
    // throws if the blank does not exist.
    QRect Blank(std::size_t i, std::size_t k = 0) { return Page(i).drawTiMu.arrBlankRects.at(k); }

    harness::TempDir data{"questions"};
    // Declared before board, so it is destroyed after it: the board was built with this host and
    // must go first.
    BoardHostStandIn host;
    std::unique_ptr<PaintBoard> board;
    std::string imag;
};

TEST_F(BoardQuestionsTest, QuestionsBecomePagesAfterThePicturesAndAnEmptyListRemovesThem) {
    const std::string url = "http://127.0.0.1/page";
    board->OnDrawDone(&url);
    auto part = std::make_unique<PICTUREPAGE>();
    part->hBitmap = QImage(700, 200, QImage::Format_RGB32);
    part->nWidth = part->nShowWidth = 700;
    part->nHeight = part->nShowHeight = 200;
    board->OnPagePart(std::move(part));
    board->OnPagesDone();
    std::vector<const TIMU*> records;
    const TIMU a = Question(0, 0, "a", {"x", "y"}), b = Question(1, 2, "b[blank][\\blank]");
    // The null record gets no page: one picture, the header and two questions make four.
    records = {&a, nullptr, &b};
    board->SetTiMus(1, records, Doing());
    ASSERT_EQ(board->m_pageList.size(), 4u);
    EXPECT_FALSE(Page(0).bTiMu);
    EXPECT_EQ(Page(1).drawTiMu.nIndex, -1);
    EXPECT_EQ(Page(3).drawTiMu.nType, 2);
    EXPECT_EQ(board->m_timuList.size(), 2u);
    EXPECT_EQ(board->m_nContentHeight,
              200 + Page(1).nShowHeight + Page(2).nShowHeight + Page(3).nShowHeight);
    EXPECT_GT(board->m_nLineHeight, 0);

    // An empty list takes the header away as well, which leaves the picture page and its height of
    // 200.
    board->SetTiMus(1, {}, Doing());
    ASSERT_EQ(board->m_pageList.size(), 1u);
    EXPECT_FALSE(Page(0).bTiMu);
    EXPECT_EQ(board->m_nContentHeight, 200);
}

TEST_F(BoardQuestionsTest, ATypedAnswerIsStoredPaddedReportedAndPrefilledAgain) {
    Set({Question(0, 2, "x[blank][\\blank]y")}, Doing());
    Click(At(1, Blank(1)));
    ASSERT_TRUE(host.box);
    EXPECT_TRUE(host.box->shown);
    EXPECT_EQ(host.box->question, 0);
    EXPECT_EQ(host.box->blank, 0);
    EXPECT_EQ(host.box->width, Blank(1).width());
    EXPECT_EQ(host.box->text, "");
    // The box is centred on the blank for a height of 27: a blank 21 high puts the corner 3 above
    // the blank's top. This sum is in window coordinates, while the box is placed in screen
    // coordinates.
    const Point corner = {Blank(1).x(),
                          board->PageTop(1) + Blank(1).y() - (27 - Blank(1).height()) / 2};
    EXPECT_EQ(host.box->screen, corner + host.screenOrigin);
    EXPECT_TRUE(Sent(UM_OPEN_PICTURES).empty());

    host.box->text = "42";
    EXPECT_EQ(board->OnInputDone(), 0);
    // Three spaces go on each side of the typed text, and the marks stay in place so that the
    // blank can be found again.
    EXPECT_EQ(board->m_timuList[0]->strContent, "x[blank]   42   [\\blank]y");
    // A typed answer has the last field and answerOwned false; a chosen option gives true for
    // both.
    ASSERT_EQ(Sent(UM_LOAD_COMPELETE), (std::vector<Message>{{UM_LOAD_COMPELETE, 0, 0, false}}));
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].strContent, "x[blank]   42   [\\blank]y");
    EXPECT_FALSE(host.answerOwned[0]);
    EXPECT_EQ(host.box->closed, 1);
    // Laid out again with the answer; the box opens with it.
    Click(At(1, Blank(1)));
    EXPECT_EQ(host.boxesMade, 2);
    // The padding is stripped before the box is filled, or the answer would grow by six spaces at
    // each commit.
    EXPECT_EQ(host.box->text, "42");
    host.box->text = "";
    board->OnInputDone();
    // An empty answer still gets its padding, three and three, so six spaces are left between the
    // marks.
    EXPECT_EQ(board->m_timuList[0]->strContent, "x[blank]      [\\blank]y");
}

TEST_F(BoardQuestionsTest, EveryWayOfEndingTheBoxCommitsOnceAndClosesOnce) {
    const std::vector<std::pair<const char*, std::function<void(PaintBoard&)>>> ways = {
        {"UM_INPUT_DONE", [](PaintBoard& b) { b.OnInputDone(); }},
        {"Enter", [](PaintBoard& b) { b.OnKeyDown(Qt::Key_Return, false); }},
        {"hidden", [](PaintBoard& b) { b.OnShowWindow(false); }},
        {"a click", [](PaintBoard& b) {
             // Only the press is sent: the box has to end when the button goes down, before any
             // release.
             BoardPointer e;
             e.pt = {700, 550};
             b.OnLButtonDown(e);
         }}};
    for (const auto& [name, end] : ways) {
        Set({Question(0, 2, "[blank]old[\\blank] and [blank][\\blank]")}, Doing());
        // The second blank.
        Click(At(1, Blank(1, 1)));
        ASSERT_TRUE(host.box) << name;
        // Blanks count downwards from 0, so the second is -1.
        EXPECT_EQ(host.box->blank, -1) << name;
        host.box->text = "new";
        end(*board);
        EXPECT_EQ(Sent(UM_LOAD_COMPELETE).size(), 1u) << name;
        EXPECT_EQ(host.box->closed, 1) << name;
        EXPECT_EQ(board->m_timuList[0]->strContent,
                  "[blank]old[\\blank] and [blank]   new   [\\blank]")
            << name;
        // The click only ended the box.
        EXPECT_TRUE(Sent(UM_OPEN_PICTURES).empty()) << name;
        // Nothing more once it is gone.
        end(*board);
        EXPECT_EQ(Sent(UM_LOAD_COMPELETE).size(), 1u) << name;
        // Without this the next round's ASSERT_TRUE could pass on the box of the round before.
        host.box.reset();
    }
}

TEST_F(BoardQuestionsTest, ABoxWhoseQuestionIsGoneClosesWithNothingChanged) {
    Set({Question(0, 2, "[blank]a[\\blank]")}, Doing());
    Click(At(1, Blank(1)));
    ASSERT_TRUE(host.box);
    // The list holds one question, so 5 is past its end and -1 before its start.
    for (int question : {5, -1}) {
        host.box->closed = 0;
        host.box->question = question;
        host.box->text = "z";
        board->OnInputDone();
        EXPECT_EQ(host.box->closed, 1);
        EXPECT_TRUE(Sent(UM_LOAD_COMPELETE).empty());
        EXPECT_EQ(board->m_timuList[0]->strContent, "[blank]a[\\blank]");
    }
    // A blank number past the stem's blanks changes nothing either.
    host.box->closed = 0;
    host.box->question = 0;
    // By the downward count -3 would be a fourth blank, and the stem has one.
    host.box->blank = -3;
    board->OnInputDone();
    EXPECT_TRUE(Sent(UM_LOAD_COMPELETE).empty());
}

TEST_F(BoardQuestionsTest, SingleChoiceKeepsOnlyTheLastChosenAndAChosenOneClickedIsCleared) {
    Set({Question(0, 0, "first", {"A", "B"}), Question(1, 0, "second", {"A", "B", "C"})}, Doing());
    const auto option = [&](std::size_t page, std::size_t j) {
        return At(page, Page(page).drawTiMu.arrOptionRects.at(j));
    };
    // The pointer over A shows its hover box, and away the normal one again.
    Move(option(2, 0));
    EXPECT_EQ(Box(2, 0), kRadioHot);
    Move({790, 590});
    EXPECT_EQ(Box(2, 0), kRadioNormal);

    Move(option(2, 0));
    Click(option(2, 0));
    EXPECT_EQ(Page(2).drawTiMu.arrSelected, std::vector<int>{0});
    EXPECT_EQ(Box(2, 0), kRadioSelected);
    Click(option(2, 1));
    EXPECT_EQ(Page(2).drawTiMu.arrSelected, std::vector<int>{1});
    // The pointer is now on B, so A falls back to the normal box, not the hover one.
    EXPECT_EQ(Box(2, 0), kRadioNormal);
    EXPECT_EQ(Box(2, 1), kRadioSelected);
    EXPECT_EQ(board->m_timuList[1]->arrSelected, std::vector<int>{1});
    // Each change went to the parent as a copy, numbered from 0 after the header.
    const auto posted = Sent(UM_LOAD_COMPELETE);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], (Message{UM_LOAD_COMPELETE, 1, 0, true}));
    EXPECT_TRUE(host.answerOwned[1]);
    EXPECT_EQ(host.answers[1].arrSelected, std::vector<int>{1});
    EXPECT_EQ(host.answers[1].strContent, "second");
    // A chosen option clicked again is cleared.
    Click(option(2, 1));
    EXPECT_TRUE(Page(2).drawTiMu.arrSelected.empty());
    // The pointer still rests on B, so clearing it shows the hover box.
    EXPECT_EQ(Box(2, 1), kRadioHot);
    EXPECT_TRUE(board->m_timuList[1]->arrSelected.empty());
    // The first question was not touched.
    EXPECT_TRUE(board->m_timuList[0]->arrSelected.empty());
    EXPECT_TRUE(Sent(UM_OPEN_PICTURES).empty());
}

TEST_F(BoardQuestionsTest, MultipleChoiceKeepsEveryChosenOptionAndAClickWithoutHoverChooses) {
    Set({Question(0, 1, "q", {"A", "B"})}, Doing());
    for (std::size_t j : {0u, 1u}) Click(At(1, Page(1).drawTiMu.arrOptionRects.at(j)));
    EXPECT_EQ(Page(1).drawTiMu.arrSelected, (std::vector<int>{0, 1}));
    EXPECT_EQ(Box(1, 0), kCheckSelected);
    EXPECT_EQ(Box(1, 1), kCheckSelected);
    EXPECT_EQ(Sent(UM_LOAD_COMPELETE).size(), 2u);
}

TEST_F(BoardQuestionsTest, ClicksElsewhereNotifyTheParentAndTurnPagesInPageTurnMode) {
    const auto picture = [&](const char* name) {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::green);
        // EXPECT is used because ASSERT returns without a value, which a function returning a path
        // cannot do.
        EXPECT_TRUE(gfx::SaveImageFile(img, data.File(name)));
        return data.File(name);
    };
    board->m_bPPT = true;
    const std::string list = picture("a.png") + "|" + picture("b.png");
    board->OnOpenPictures(&list);
    host.messages.clear();
    // Both clicks have x 100, so the height decides: y 500 shows the second page, y 100 the first
    // again.
    Click({100, 500});
    ASSERT_EQ(board->m_currentshowarray.size(), 1u);
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[1].get());
    EXPECT_EQ(Sent(UM_OPEN_PICTURES), (std::vector<Message>{{UM_OPEN_PICTURES, 0, 0, false}}));
    Click({100, 100});
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[0].get());
    EXPECT_EQ(Sent(UM_OPEN_PICTURES).size(), 2u);
    EXPECT_GE(host.focusTaken, 2);
}

TEST_F(BoardQuestionsTest, TheExplainButtonOpensTheMenuWhoseCommandsNameTheQuestion) {
    TiMuFlags f;
    f.bShowExplain = true;
    Set({Question(0, 0, "a", {"x"}), Question(1, 0, "b", {"y"})}, f);
    const TIMUSHOWUNIT* button = nullptr;
    for (const auto& u : Page(2).drawTiMu.arrUnits)
        if (u->bPicture && u->strText.find("explain_normal.png") != std::string::npos)
            button = u.get();
    ASSERT_NE(button, nullptr);
    const QRect r(button->x, button->y, button->cx, button->cy);
    board->OnSetCursor(At(2, r));
    EXPECT_EQ(host.shape, BoardCursor::kHand);
    Click(At(2, r));
    // The menu's corner is the button's bottom left: x as it is, and the page top plus y plus the
    // button's height.
    const Point corner{r.x(), board->PageTop(2) + r.y() + r.height()};
    ASSERT_EQ(host.menus, std::vector<Point>{corner + host.screenOrigin});
    EXPECT_TRUE(Sent(UM_OPEN_PICTURES).empty());
    // A command names no question, so the board has to remember whose button was clicked: page 2,
    // which is question 1.
    board->OnCommand(kCmdMindaxis);
    board->OnCommand(kCmdManySolutions);
    // The whole list is compared, so the click and the cursor call must have sent nothing.
    EXPECT_EQ(host.messages,
              (std::vector<Message>{{UM_PAGE_PART, 1, 0, true}, {UM_PAGES_DONE, 1, 0, true}}));
    board->OnSetCursor({5, 590});
    EXPECT_EQ(host.shape, BoardCursor::kArrow);
}

TEST_F(BoardQuestionsTest, TheCursorIsAnIBeamOverABlankWhileAnswering) {
    Set({Question(0, 2, "[blank][\\blank]")}, Doing());
    board->OnSetCursor(At(1, Blank(1)));
    EXPECT_EQ(host.shape, BoardCursor::kIBeam);
    board->OnSetCursor({5, 590});
    EXPECT_EQ(host.shape, BoardCursor::kArrow);
}

TEST_F(BoardQuestionsTest, ANewSizeLaysTheQuestionsOutAgainForIt) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    Set({Question(0, 0, words, {"x"})}, Doing());
    const int before = Page(1).nShowHeight;
    // OnSize takes no size, so the host must hold the new one before the call.
    host.client = {400, 600};
    board->OnSize();
    // The page is 430 wide though the client is 400, so its width is not simply the client's.
    EXPECT_EQ(Page(1).nShowWidth, 430);
    EXPECT_GT(Page(1).nShowHeight, before);
    // A stem of many lines on the answer card: what is shown lies on its page.
    for (const auto& u : Page(1).drawTiMu.arrUnits)
        if (u->nItem >= kItemStem) {
            // A unit's bottom edge must not pass the page's height; units with item numbers below
            // kItemStem are left out of the check.
            EXPECT_LE(u->y + u->cy, Page(1).nShowHeight) << u->strText;
        }
}

}  // namespace
}  // namespace crest::ink
