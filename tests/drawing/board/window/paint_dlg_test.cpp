// The drawing board window: a colour-keyed popup of its parent over its
// board rectangle, clicks through the key but not through answer text,
// Escape closing it and reporting 0, and messages without their data ignored.

#include <gtest/gtest.h>

#include <QPainter>
#include <memory>
#include <vector>

#include "drawing/board/board_colours.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/window/paint_dlg.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/proc/folders.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "recording_parent.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

using testing::RecordingParent;

// Opens the board against a temporary data folder and a recording parent, then checks it from
// outside: its rectangle and owner, what lets clicks through, how it closes and how it treats bad
// messages. A test that needs a background must write it before calling Open. Tests that close the
// board keep its handle, because the PaintDlg pointer is not usable afterwards.
class PaintDlgTest : public harness::UiTest {
  protected:
    // A background of w x h, grey with a band of the colour key at the top.
    void WriteBackground(int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(180, 180, 180));
        // The temporary painter ends with this statement, so the band is complete before the image
        // is encoded.
        QPainter(&img).fillRect(0, 0, w, 20, gfx::ToQColor(kColourKey));
        std::vector<std::uint8_t> bytes;
        // An ASSERT inside a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(gfx::EncodeBmp(img, 24, &bytes));
        FILE* f = std::fopen(data.File(kBackgroundFileName).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The events are run before returning so that the window has settled. The result is null when
    // no board belongs to the handle, which is why the tests assert on it first.
    PaintDlg* Open(std::optional<Rect> at) {
        const win::Hwnd h = ui::Open<PaintDlg>(PaintDlg::Spec(parent.hwnd()), at,
                                               BoardFolders{data.path(), proc::ProgramFolder()});
        drive::ProcessEvents();
        return ui::FromHandle<PaintDlg>(h);
    }

    // Members are destroyed in reverse order, so the folder outlives the parent window.
    harness::TempDir data{"boardwnd"};
    RecordingParent parent;
};

TEST_F(PaintDlgTest, OpensShownOverItsBoardRectangleOwnedByItsParent) {
    WriteBackground(300, 200);
    PaintDlg* dlg = Open(Rect{100, 60, 400, 260});
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsVisible());
    // The opening rectangle is given by its edges and the window's by its size: 400 - 100 = 300
    // wide and 260 - 60 = 200 high.
    EXPECT_EQ(dlg->GetRect(), (win::Rect{100, 60, 300, 200}));
    EXPECT_EQ(win::GetOwner(dlg->GetHWND()), parent.hwnd());
    EXPECT_EQ(dlg->GetTitle(), kBoardWindowClass);
    EXPECT_EQ(drive::Grab(*dlg).size(), QSize(300, 200));
    dlg->Destroy();
}

TEST_F(PaintDlgTest, ColourKeyLetsClicksThroughAndAnswerTextDoesNot) {
    WriteBackground(300, 200);
    PaintDlg* dlg = Open(std::nullopt);
    ASSERT_NE(dlg, nullptr);
    // Row 10 lies in the 20 rows of key colour, row 100 in the grey below them.
    EXPECT_TRUE(dlg->IsClickThrough(QPoint(150, 10)));
    EXPECT_FALSE(dlg->IsClickThrough(QPoint(150, 100)));

    // A question page whose answer lies over the key colour's neighbour.
    PaintBoard& board = dlg->Board();
    auto page = std::make_unique<PICTUREPAGE>();
    page->bTiMu = true;
    page->nShowWidth = 300;
    page->nShowHeight = 200;
    page->drawTiMu.nIndex = 0;
    page->drawTiMu.bShowRightAnser = true;
    auto answer = std::make_shared<TIMUSHOWUNIT>();
    answer->x = 10, answer->y = 10, answer->cx = 280, answer->cy = 60;
    answer->nItem = kItemAnswer;
    // Full block characters fill their cells, which gives plenty of pixels in the pure text
    // colour.
    answer->strText = "████████";
    page->drawTiMu.arrUnits = {answer};
    // The raw pointer has to be taken before the next line moves the page into m_pageList, which
    // then owns it; afterwards page is null.
    board.m_currentshowarray = {page.get()};
    board.m_pageList.push_back(std::move(page));
    board.m_nShowHeight = 200;
    board.m_bPageMode = true;
    board.Invalidate(nullptr, false);
    const QImage shown = drive::Grab(*dlg);
    std::vector<QPoint> answerPixels;
    // Scans just the answer's rectangle, x 10 to 289 and y 10 to 69, and keeps exact matches only,
    // so blended edge pixels are left out.
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < 290; ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == 0x343434) answerPixels.emplace_back(x, y);
    // This also protects the loop below, whose step is size / 8: with fewer than 8 pixels the step
    // would be 0 and the loop would never end. With 101 pixels it is 12, giving 9 samples.
    ASSERT_GT(answerPixels.size(), 100u);
    for (std::size_t i = 0; i < answerPixels.size(); i += answerPixels.size() / 8)
        EXPECT_FALSE(dlg->IsClickThrough(answerPixels[i])) << answerPixels[i].x();
    dlg->Destroy();
}

TEST_F(PaintDlgTest, EscapeClosesTheBoardAndReportsZero) {
    PaintDlg* dlg = Open(std::nullopt);
    ASSERT_NE(dlg, nullptr);
    // An empty data folder: a board of 800 x 560 without picture.
    EXPECT_EQ(dlg->GetRect(), (win::Rect{0, 0, 800, 560}));
    // Starts at 1 so that the 0 reported on closing is a visible change. The test shares the state
    // and can read it after the window is gone.
    auto state = std::make_shared<OwnerState>();
    state->Set(1);
    dlg->Board().SetOwnerState(state);
    const win::Hwnd h = dlg->GetHWND();
    drive::KeyDown(*dlg, Qt::Key_Escape);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    EXPECT_EQ(ui::FromHandle<PaintDlg>(h), nullptr);
    EXPECT_EQ(state->Get(), 0);
}

TEST_F(PaintDlgTest, BoardOutlivingItsSessionClosesCleanly) {
    PaintDlg* dlg = Open(std::nullopt);
    ASSERT_NE(dlg, nullptr);
    std::weak_ptr<OwnerState> watch;
    {
        auto session = std::make_shared<OwnerState>();
        session->Set(1);
        dlg->Board().SetOwnerState(session);
        watch = session;
    }
    // The session's own reference ended with the block above, so the state is alive only because
    // the board side still holds it.
    ASSERT_FALSE(watch.expired());
    const win::Hwnd h = dlg->GetHWND();
    win::PostMessage(h, win::kWmClose);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    // The handle can be gone before the board object lets go of the state, so the release is
    // waited for and not checked at once.
    EXPECT_TRUE(harness::WaitUntilUi([&] { return watch.expired(); }));
}

TEST_F(PaintDlgTest, MessagesWithoutTheirDataAreIgnored) {
    PaintDlg* dlg = Open(std::nullopt);
    ASSERT_NE(dlg, nullptr);
    const win::Hwnd h = dlg->GetHWND();
    // Integers where an address belongs are never read.
    EXPECT_EQ(win::SendMessage(h, UM_OPEN_PICTURES, 0x7fff1234, 0), 0);
    EXPECT_EQ(win::SendMessage(h, UM_DRAW_DONE, 0x7fff1234, 0), 0);
    // Here the stray number travels in the lparam, while the two messages above carry it in the
    // wparam. Each is refused with 0, unlike the empty request below, which returns 1.
    EXPECT_EQ(win::SendMessage(h, UM_PAGE_PART, 0, 0x7fff1234), 0);
    // No list at all: nothing to open.
    EXPECT_EQ(win::SendMessage(h, UM_OPEN_PICTURES, 0, 0), 1);
    // A posted page is freed with its message.
    EXPECT_TRUE(win::PostMessage(h, UM_PAGE_PART, 0, 0,
                                 std::make_unique<PagePart>(std::make_unique<PICTUREPAGE>())));
    drive::ProcessEvents();
    EXPECT_TRUE(win::IsWindow(h));
    dlg->Destroy();
}

}  // namespace
}  // namespace crest::ink
