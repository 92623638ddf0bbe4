// The board's page strip: pictures and captured parts as pages, the strip's
// size, scrolling with the bars and the wheel, zoom, page turning, the
// question pages, the plain scroll bars outside page mode, and the page
// view drawing exactly what the whole-strip painter draws.

#include <gtest/gtest.h>

#include <QPainter>
#include <fstream>
#include <functional>
#include <random>

#include "board_host_stand_in.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/text.h"
#include "harness/temp_dir.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;

// The shown size equals the picture's own size, as at zoom 1.
std::unique_ptr<PICTUREPAGE> Part(int w, int h, QColor colour = Qt::gray) {
    auto page = std::make_unique<PICTUREPAGE>();
    page->hBitmap = QImage(w, h, QImage::Format_RGB32);
    page->hBitmap.fill(colour);
    page->nWidth = page->nShowWidth = w;
    page->nHeight = page->nShowHeight = h;
    return page;
}

// Has no bitmap: bTiMu is what sets it apart from a picture page. The tests use index -1 as well
// as 0, and both count as question pages.
std::unique_ptr<PICTUREPAGE> Question(int index, int h) {
    auto page = std::make_unique<PICTUREPAGE>();
    page->bTiMu = true;
    page->drawTiMu.nIndex = index;
    page->nWidth = page->nShowWidth = 600;
    page->nHeight = page->nShowHeight = h;
    return page;
}

class BoardPagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the board is made and its bars are placed; the sizes expected below are
        // worked out from 800 x 600, not from the host's default height.
        host.client = {800, 600};
        board =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        board->OnInitDialog();
        // The cell is shared, so a test reads what the board wrote through its own pointer.
        board->SetOwnerState(state);
        // Closes the loop for the wheel: the board steps the bar, the bar reports its new position
        // here, and OnVScroll moves the strip. The horizontal bar has no handler, so tests call
        // OnHScroll directly.
        host.vbar.onScroll = [this](int code, int pos) { board->OnVScroll(code, pos); };
        board->PlaceScrollBars();
    }
    // A picture file of w x h in one colour.
    std::string Picture(const std::string& name, int w, int h, QColor c = Qt::blue) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        const std::string path = data.File(name);
        EXPECT_TRUE(gfx::SaveImageFile(img, path));
        return path;
    }
    // Captured parts of these heights, then the end of the capture.
    void Parts(std::vector<int> heights, int width = 700) {
        const std::string url = "http://127.0.0.1/page";
        board->OnDrawDone(&url);
        for (int h : heights) board->OnPagePart(Part(width, h));
        board->OnPagesDone();
    }
    // Answers 0 when pages were made, and 1 for an empty list or a null pointer.
    int Open(const std::string& list) { return board->OnOpenPictures(&list); }
    // Four pictures of 900 x 500 as pages, each with a black bar.
    void FourPictures() {
        std::string list;
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < 4; ++i) {
            QImage img(900, 500, QImage::Format_RGB32);
            img.fill(colours[i]);
            // The painter is a temporary that ends with this statement, so the picture is finished
            // before it is saved. The bar shifts by 50 from picture to picture, so a page drawn in
            // the wrong place shows.
            QPainter(&img).fillRect(100 + 50 * i, 100, 300, 40, Qt::black);
            const std::string path = data.File("p" + std::to_string(i) + ".png");
            ASSERT_TRUE(gfx::SaveImageFile(img, path));
            list += (i ? "|" : "") + path;
        }
        Open(list);
    }
    // The board's page view after a paint, against the whole-strip painter.
    void ExpectViewAsWholeStrip(const std::string& step) {
        // Brings the frame up to date first; without it the comparison would see the picture from
        // before the step.
        board->OnPaint();
        QImage whole(800, 600, QImage::Format_ARGB32_Premultiplied);
        gfx::Canvas dc(&whole);
        board->PaintPages(dc, QRect(0, 0, 800, 600));
        // Leaves out the strips under the scroll bars, which the page view does not cover.
        const QRect shown(0, 0, board->m_nCanvasWidth, board->m_nCanvasHeight);
        // A failed ASSERT leaves this helper only, so the calling test goes on to its next step;
        // the step's name tells the failures apart.
        ASSERT_EQ(board->Frame().copy(shown), whole.copy(shown)) << step;
    }

    harness::TempDir data{"pages"};
    BoardHostStandIn host;
    OwnerStateCell state = std::make_shared<OwnerState>();
    std::unique_ptr<PaintBoard> board;
};

TEST_F(BoardPagesTest, PicturesBecomePagesWithGaps) {
    const std::string list = Picture("a.png", 800, 600) + "|" + Picture("b.png", 1024, 300);
    EXPECT_EQ(Open(list), 0);
    EXPECT_TRUE(board->m_bPageMode);
    ASSERT_EQ(board->m_pageList.size(), 2u);
    // The strip is as wide as its widest page.
    EXPECT_EQ(board->m_nContentWidth, 1024);
    // Two pages and the gap of 10 between them: 600 + 10 + 300 = 910.
    EXPECT_EQ(board->m_nContentHeight, 910);
    EXPECT_EQ(state->Get(), 1);
    // Wider and taller than the 800 x 600 client: both bars, the canvas less them.
    EXPECT_TRUE(host.vbar.IsVisible());
    EXPECT_TRUE(host.hbar.IsVisible());
    // A bar is 11 thick: 800 - 11 = 789, and 600 - 11 = 589 below.
    EXPECT_EQ(board->m_nCanvasWidth, 789);
    EXPECT_EQ(board->m_nCanvasHeight, 589);
    // The range is taken from the full client height, 910 - 600 = 310, and not from the canvas
    // height of 589.
    EXPECT_EQ(host.vbar.model.Range(), 310);
    EXPECT_EQ(host.vbar.placed, (Rect{789, 0, 800, 600}));
}

TEST_F(BoardPagesTest, PageTurnPicturesTakeTheClientSize) {
    host.client = {1280, 720};
    board->m_bPPT = true;
    Open(Picture("a.png", 800, 600) + "|" + Picture("b.png", 1024, 300));
    ASSERT_EQ(board->m_pageList.size(), 2u);
    for (const auto& p : board->m_pageList) {
        EXPECT_EQ(p->nShowWidth, 1280);
        EXPECT_EQ(p->nShowHeight, 720);
    }
    // 2 x 720 = 1440, so in this mode there is no gap between the pages.
    EXPECT_EQ(board->m_nContentHeight, 1440);
}

TEST_F(BoardPagesTest, ListsSplitAtEveryBarAndSkipWhatDoesNotLoad) {
    const std::string a = Picture("a.png", 100, 50);
    // This file exists but holds no picture, while none.png further down is not there at all; both
    // must be passed over without failing the list.
    std::ofstream(data.File("bad.png")) << "no picture";
    struct Case {
        std::string list;
        std::size_t pages;
        int answer;
    } cases[] = {
        {"|" + a + "||", 1, 0},
        {a + "|" + data.File("bad.png") + "|" + data.File("none.png") + "|" + a, 2, 0},
        {"", 0, 1},
    };
    // The cases share one board, so each also shows that opening a list drops the pages before it:
    // the empty list ends with 0 pages although the case before left 2.
    for (const auto& c : cases) {
        EXPECT_EQ(Open(c.list), c.answer) << c.list;
        EXPECT_EQ(board->m_pageList.size(), c.pages) << c.list;
    }
    EXPECT_EQ(board->OnOpenPictures(nullptr), 1);
}

TEST_F(BoardPagesTest, NewContentDiscardsThePagesAndTheDrawing) {
    Parts({300});
    // Puts something into the drawing, so that the count of 0 below means it was discarded.
    board->GetDrawText("x", Rect{10, 10, 50, 50});
    const std::string url = "http://127.0.0.1/other";
    EXPECT_EQ(board->OnDrawDone(&url), 0);
    EXPECT_TRUE(board->m_pageList.empty());
    EXPECT_EQ(board->Drawing().LiveCount(), 0);
    EXPECT_EQ(host.captures, (std::vector<std::string>{"http://127.0.0.1/page", url}));
    EXPECT_EQ(board->OnDrawDone(nullptr), 1);
    // The null call starts no capture, so the list still has the two from before.
    EXPECT_EQ(host.captures.size(), 2u);
}

TEST_F(BoardPagesTest, PartsGoBeforeTheQuestionPages) {
    // The pages are put in by hand, without a capture, so the order of the list is fully known
    // before the parts arrive.
    board->m_bPageMode = true;
    board->m_pageList.push_back(Part(700, 100, Qt::red));
    board->m_pageList.push_back(Question(-1, 50));
    board->m_pageList.push_back(Question(0, 80));
    board->OnPagePart(Part(700, 200, Qt::green));
    board->OnPagePart(nullptr);
    // Three pages and one real part; the null part adds nothing.
    ASSERT_EQ(board->m_pageList.size(), 4u);
    // The new part went in at index 1, behind the last ordinary page and ahead of both question
    // pages.
    EXPECT_EQ(board->m_pageList[1]->nShowHeight, 200);
    EXPECT_TRUE(board->m_pageList[2]->bTiMu);
    // With only question pages the part goes first.
    board->m_pageList.erase(board->m_pageList.begin(), board->m_pageList.begin() + 2);
    board->OnPagePart(Part(700, 300));
    EXPECT_EQ(board->m_pageList[0]->nShowHeight, 300);
}

TEST_F(BoardPagesTest, ScrollingWithTheBarsAndTheWheel) {
    Parts({1000, 1000}, 1000);
    // The wheel steps the vertical bar by its line of 50.
    board->OnMouseWheel(-120, false, false);
    EXPECT_EQ(board->m_nScrollY, 50);
    board->OnMouseWheel(120, false, false);
    // The first turn up is already back at 0, and this second one must not go below it.
    board->OnMouseWheel(120, false, false);
    EXPECT_EQ(board->m_nScrollY, 0);
    // Horizontal: the limit is the strip's width less the client's (200).
    struct Step {
        int code, thumb, x;
    } steps[] = {{kSbLineDown, 0, 50},  {kSbPageDown, 0, 150},     {kSbLineDown, 0, 200},
                 {kSbLineDown, 0, 200}, {kSbLineUp, 0, 150},       {kSbPageUp, 0, 50},
                 {kSbPageUp, 0, 0},     {kSbThumbTrack, 120, 120}, {kSbThumbTrack, 999, 200}};
    for (const auto& s : steps) {
        board->OnHScroll(s.code, s.thumb);
        EXPECT_EQ(board->m_nScrollX, s.x) << s.code << " " << s.thumb;
        EXPECT_EQ(host.hbar.GetScrollPos(), s.x);
    }
    // With Ctrl the wheel zooms.
    board->OnMouseWheel(120, false, true);
    EXPECT_FLOAT_EQ(board->m_fZoom, 1.1f);
    board->OnMouseWheel(-120, false, true);
    // A step in and a step out do not cancel: 1.1 x 0.9 = 0.99.
    EXPECT_FLOAT_EQ(board->m_fZoom, 1.1f * 0.9f);
}

TEST_F(BoardPagesTest, ZoomStopsAtItsLimits) {
    Parts({500});
    // Each step multiplies by 1.1 or 0.9. Sixteen steps in give about 4.595 and the seventeenth
    // would pass 5, so it stops there. Fifteen steps out give about 0.2059 and the sixteenth would
    // fall to 0.185, so it stops at 0.2.
    struct Case {
        bool in;
        int steps;
        float zoom;
    } cases[] = {{true, 16, 4.59497f},   {true, 17, 5.0f},  {true, 30, 5.0f},
                 {false, 15, 0.205891f}, {false, 16, 0.2f}, {false, 30, 0.2f}};
    for (const auto& c : cases) {
        board->m_fZoom = 1.0f;
        for (int i = 0; i < c.steps; ++i) board->Zoom(c.in);
        EXPECT_NEAR(board->m_fZoom, c.zoom, 1e-4) << c.in << " " << c.steps;
    }
}

TEST_F(BoardPagesTest, AZoomKeepsWhatWasAtTheTop) {
    Parts({400, 400, 400, 400});
    for (float from : {1.0f, 2.0f}) {
        while (board->m_fZoom < from - 1e-3f) board->Zoom(true);
        // Setting the number alone does not resize the pages, so the pair of zooms after it is
        // needed to bring the sizes into line.
        board->m_fZoom = from;
        board->Zoom(false), board->Zoom(true);  // sizes at `from` (nearly)
        // The pages are 400 high, so 600 at zoom 1 is 200 below the top of the second page.
        board->m_nScrollY = static_cast<int>(600 * board->m_fZoom);
        board->UpdateScrollBars();
        const int before = board->m_nScrollY;
        const float zoom = board->m_fZoom;
        board->Zoom(true);
        // The position is a whole number, so a few pixels are allowed for rounding.
        EXPECT_NEAR(board->m_nScrollY, before * board->m_fZoom / zoom, 2) << from;
        // Still 200 px into the second page, at the new scale.
        EXPECT_NEAR(board->m_nScrollY - board->PageTop(1), 200 * board->m_fZoom, 3) << from;
    }
}

TEST_F(BoardPagesTest, AStripSmallerThanTheViewHidesBothBars) {
    Parts({200}, 300);
    EXPECT_FALSE(host.vbar.IsVisible());
    EXPECT_FALSE(host.hbar.IsVisible());
    EXPECT_EQ(board->m_nScrollX, 0);
    EXPECT_EQ(board->m_nScrollY, 0);
    // With no bars the canvas is the whole client, not the size of the 300 x 200 strip.
    EXPECT_EQ(board->m_nCanvasWidth, 800);
    EXPECT_EQ(board->m_nCanvasHeight, 600);
}

TEST_F(BoardPagesTest, PageTurningShowsOnePageAtATime) {
    board->m_bPPT = true;
    Parts({800, 600, 700});
    // Parts have no gaps here, so the page tops are 0, 800 and 800 + 600 = 1400; this puts the
    // view at the third page.
    board->m_nScrollY = 1400;
    board->ComputeVisiblePages();
    board->NextPage();  // page 3 shows alone: nothing follows it
    ASSERT_EQ(board->m_currentshowarray.size(), 1u);
    // The shown pages are plain pointers into m_pageList, which owns them, so they hold only as
    // long as those pages stay in the list.
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[2].get());
    board->PrevPage();
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[1].get());
    EXPECT_EQ(board->m_nScrollY, 800);
    // Turning a page moves the bar along with the strip, so a later step of the bar starts from
    // the right place.
    EXPECT_EQ(host.vbar.GetScrollPos(), 800);
    board->NextPage();
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[2].get());
    EXPECT_EQ(board->m_nScrollY, 1400);
    board->NextPage();  // nothing after the last
    EXPECT_EQ(board->m_nScrollY, 1400);
    // Outside page-turn mode nothing turns.
    board->m_bPPT = false;
    board->PrevPage();
    EXPECT_EQ(board->m_nScrollY, 1400);
}

TEST_F(BoardPagesTest, TurningOntoAQuestionPageDoesNothing) {
    board->m_bPPT = true;
    Parts({600, 600});
    board->m_pageList.push_back(Question(0, 600));
    // A page pushed in by hand does not change the stored height, so it is computed again before
    // the bars are updated from it.
    board->m_nContentHeight = board->StripHeight();
    board->m_nScrollY = 600;
    board->UpdateScrollBars();
    // Makes the second page the current one, so the question page is exactly what NextPage would
    // turn to.
    board->m_currentshowarray = {board->m_pageList[1].get()};
    board->NextPage();
    EXPECT_EQ(board->m_currentshowarray[0], board->m_pageList[1].get());
    EXPECT_EQ(board->m_nScrollY, 600);
}

TEST_F(BoardPagesTest, ScrollToShiTiFindsTheFirstQuestionPage) {
    Parts({900, 700});
    board->m_nScrollY = 800;
    board->UpdateScrollBars();
    board->ScrollToShiTi();  // no question page: to the top
    EXPECT_EQ(board->m_nScrollY, 0);
    EXPECT_EQ(host.vbar.GetScrollPos(), 0);

    // The target below is this page, the first of the two, although its index is -1 and it is only
    // 100 high.
    board->m_pageList.push_back(Question(-1, 100));
    board->m_pageList.push_back(Question(0, 1000));
    board->m_nContentHeight = board->StripHeight();
    board->UpdateScrollBars();
    board->ScrollToShiTi();
    // The heights of the two parts before it: 900 + 700 = 1600.
    EXPECT_EQ(board->m_nScrollY, 1600);
    EXPECT_EQ(host.vbar.GetScrollPos(), 1600);
    // Already among the questions: nothing changes; past the end: the end.
    board->m_nScrollY = 1700;
    board->ScrollToShiTi();
    EXPECT_EQ(board->m_nScrollY, 1700);
    board->m_nScrollY = 2500;
    board->ScrollToShiTi();
    // The strip is 900 + 700 + 100 + 1000 = 2700 high, and less the client's 600 the last position
    // is 2100.
    EXPECT_EQ(board->m_nScrollY, 2100);
}

// After every scroll, zoom or drawing step the board's page view equals the
// whole-strip painter's picture.
TEST_F(BoardPagesTest, ThePageViewDrawsWhatTheWholeStripPainterDraws) {
    FourPictures();
    for (int i = 0; i < 30; ++i) {
        std::vector<Point> pts;
        // Each stroke starts 60 lower than the one before, so the thirty reach all four pages and
        // some cross from one page into the next.
        for (int k = 0; k < 8; ++k) pts.push_back({40 + 25 * k + 7 * i, 60 * i + 13 * k});
        auto stroke = std::make_unique<CLineEx>(pts, board.get());
        stroke->m_crColor = gfx::Rgb(200, 0, 200);
        stroke->m_nWidth = 4;
        board->Drawing().AddEntity(std::move(stroke));
    }
    // The strokes went straight into the drawing, past the board, so the whole view has to be
    // marked for painting.
    board->Invalidate(nullptr, true);
    const auto same = [&](const std::string& step) { ExpectViewAsWholeStrip(step); };
    same("opened");
    // Twelve steps of 50 make 600, so the view passes the first page's end at 500 and the gap
    // after it.
    for (int i = 0; i < 12; ++i) {
        board->OnMouseWheel(-120, false, false);
        same("wheel down " + std::to_string(i));
    }
    // The strip is 900 wide in a client of 800, so the page step already reaches the limit of 100,
    // the line step stays there, and only the thumb code uses the 37.
    for (int code : {kSbPageDown, kSbLineDown, kSbThumbTrack}) {
        board->OnHScroll(code, 37);
        same("horizontal " + std::to_string(code));
    }
    for (int i = 0; i < 3; ++i) {
        board->OnMouseWheel(120, false, false);
        same("wheel up " + std::to_string(i));
    }
    board->Zoom(true);
    same("zoomed in");
    board->OnMouseWheel(-120, false, false);
    same("zoomed, wheel");
    board->GetDrawText("标注", Rect{300, 300, 500, 360});
    same("text added");
}

// The page view keeps its picture and paints only what an edit changed:
// after every edit of a crowded strip, scrolled or not, it still shows what
// the whole-strip painter shows.
TEST_F(BoardPagesTest, EditsOfACrowdedStripShowWhatTheWholeStripPainterShows) {
    FourPictures();
    // A constant seed gives the same strokes on every run, so a failing step can be repeated.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> x(0, 899), y(0, 2000), step(-9, 9), width(1, 7);
    auto stroke = [&] {
        std::vector<Point> pts{{x(rng), y(rng)}};
        // The walk is not held inside the strip: a stroke starting near an edge can run past it,
        // which brings cut-off strokes into the comparison.
        for (int k = 1; k < 100; ++k)
            pts.push_back({pts.back().x + step(rng), pts.back().y + step(rng)});
        auto e = std::make_unique<CLineEx>(pts, board.get());
        e->m_crColor = rng() & 0xFFFFFF;
        e->m_nWidth = width(rng);
        e->m_bMaskPen = rng() % 4 == 0;
        // Goes through the board and not straight into the drawing, so the board itself must work
        // out what to repaint and has something to undo. No full repaint is asked for.
        board->AddNew(std::move(e), false);
    };
    const std::string saved = data.File("strip.crd");
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    // The order matters, as each edit starts from what the one before left. Bringing back the
    // erased stroke takes two undos, because another stroke was drawn after the erase.
    const std::vector<Step> steps = {
        {"strokes drawn",
         [&] {
             for (int i = 0; i < 600; ++i) stroke();
         }},
        {"undone", [&] { board->Undo(); }},
        {"undone again", [&] { board->Undo(); }},
        {"redone", [&] { board->Redo(); }},
        {"a stroke erased far below", [&] { board->EraseSelect(500); }},
        {"scrolled down", [&] { board->OnMouseWheel(-120, false, false); }},
        {"a stroke drawn there", [&] { stroke(); }},
        {"the erase undone", [&] { board->Undo(), board->Undo(); }},
        {"scrolled far",
         [&] {
             // With the single step before, this makes 16 x 50 = 800.
             for (int i = 0; i < 15; ++i) board->OnMouseWheel(-120, false, false);
         }},
        {"scrolled sideways", [&] { board->OnHScroll(kSbLineDown, 0); }},
        {"an undo while scrolled", [&] { board->Undo(); }},
        {"a text drawn, then edited where it stands",
         [&] {
             // Measured from the scroll position, so the text lands on screen; an edit outside the
             // view would leave nothing to compare.
             const int top = board->m_nScrollY + 80;  // in view
             board->GetDrawText("板书", Rect{100, top, 400, top + 60});
             // The old text must be in the kept picture before it is changed, or the edit would
             // have nothing to replace.
             board->OnPaint();
             auto* text = dynamic_cast<CText*>(board->Drawing().Nodes().front().get());
             ASSERT_NE(text, nullptr);
             // Taken before the text changes: the new words may cover a different area, and what
             // the old ones covered has to be repainted too.
             const Rect was = PaintedArea(*text);
             text->m_strText = "另一段文字";
             board->RedrawEntity(*text, QRect(was.left, was.top, was.Width(), was.Height()));
         }},
        {"saved and cleared",
         [&] {
             // Written before the clear, so the later opening step gets the drawing back from the
             // file and not from the undo history.
             ASSERT_TRUE(board->SaveDocument(saved));
             board->Clear();
         }},
        {"the clear undone", [&] { board->Undo(); }},
        {"cleared again", [&] { board->Clear(); }},
        {"the saved drawing opened", [&] { ASSERT_TRUE(board->OpenDocument(saved)); }},
        {"zoomed in", [&] { board->Zoom(true); }},
        {"scrolled up", [&] { board->OnMouseWheel(120, false, false); }},
    };
    for (const Step& s : steps) {
        // The comparison paints after each edit, so the picture kept from one step is what the
        // next one builds on.
        s.edit();
        ExpectViewAsWholeStrip(s.name);
    }
}

}  // namespace
}  // namespace crest::ink
