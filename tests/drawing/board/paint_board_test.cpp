// The board's logic: its background of every depth, its size and place,
// the stretched view, the document snapshot, the timers and the owner state.

#include <gtest/gtest.h>

#include <filesystem>

#include "board_host_stand_in.h"
#include "drawing/board/board_colours.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/paint_board.h"
#include "harness/temp_dir.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

using testing::BoardHostStandIn;

// The path hangs on CRESTHALL_SOURCE_DIR; without that variable it is relative, so the tests then
// have to run from the top of the source tree.
std::string Fixture(const std::string& name) {
    const char* src = std::getenv("CRESTHALL_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/drawing/board/fixtures/backgrounds/" + name;
}

// The alpha byte is masked off, so a pixel compares with a plain 0xRRGGBB literal whatever alpha
// the image holds.
QRgb Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

class PaintBoardTest : public ::testing::Test {
  protected:
    // A board whose data folder holds `background` (a fixture) as its picture.
    std::unique_ptr<PaintBoard> Make(const std::string& background = "") {
        // The picture has to be in the folder before the board is built, because the constructor
        // loads it. An empty name copies nothing, so the board then finds whatever WriteBackground
        // left there, or no file at all. Overwriting lets one test make several boards in turn.
        if (!background.empty())
            std::filesystem::copy_file(Fixture(background), data.File(kBackgroundFileName),
                                       std::filesystem::copy_options::overwrite_existing);
        return std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
    }
    // Writes a picture of w x h as the background.
    void WriteBackground(int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        // This is the colour 0x0AC81E that the tall background test looks for.
        img.fill(QColor(10, 200, 30));
        std::vector<std::uint8_t> bytes;
        // An ASSERT in a helper needs a void return type and leaves only the helper, not the test
        // that called it.
        ASSERT_TRUE(gfx::EncodeBmp(img, 24, &bytes));
        FILE* f = std::fopen(data.File(kBackgroundFileName).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // The folder and the host outlive the board, which each test holds as a local. Tests change
    // the host after the board is built, and the board sees the change.
    harness::TempDir data{"board"};
    BoardHostStandIn host;
};

// The file is a fixture name, and bits is the depth the loaded picture must still report, before
// it is drawn on any canvas.
struct DepthCase {
    const char* file;
    int bits;
};

class BackgroundDepths : public PaintBoardTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(BackgroundDepths, AreShownAsLoaded) {
    auto board = Make(GetParam().file);
    ASSERT_TRUE(board->m_bHasBackground);
    EXPECT_EQ(board->m_bmBackground.bitsPerPixel, GetParam().bits);
    // The rectangle comes from the picture's own size as soon as the board is built, before
    // OnInitDialog.
    EXPECT_EQ(board->m_rcBoard, (Rect{0, 0, 8, 6}));
    host.client = {8, 6};
    board->OnInitDialog();
    board->OnPaint();
    // Quadrants red, green / blue, yellow, whatever the depth and row order.
    const QImage& shown = board->Frame();
    // The 8 x 6 picture divides at x = 4 and y = 3, so each sample lies inside its quadrant. Rows
    // read in the wrong order would swap red with blue and green with yellow.
    EXPECT_EQ(Rgb(shown, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(shown, 6, 1), 0x00FF00u);
    EXPECT_EQ(Rgb(shown, 1, 4), 0x0000FFu);
    EXPECT_EQ(Rgb(shown, 6, 4), 0xFFFF00u);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BackgroundDepths,
                         ::testing::Values(DepthCase{"bg4.bmp", 4}, DepthCase{"bg8.bmp", 8},
                                           DepthCase{"bg8_topdown.bmp", 8},
                                           DepthCase{"bg24.bmp", 24},
                                           DepthCase{"bg24_topdown.bmp", 24},
                                           DepthCase{"bg32.bmp", 32},
                                           DepthCase{"bg32_topdown.bmp", 32}));

TEST_F(PaintBoardTest, MissingOrDamagedBackgroundGivesAnEmptyBoardOf800By560) {
    // The empty name has to come first: once the truncated file is copied it stays in the folder,
    // and the missing case could no longer be tested.
    for (const char* file : {"", "truncated.bmp"}) {
        auto board = Make(file);
        EXPECT_FALSE(board->m_bHasBackground) << file;
        EXPECT_EQ(board->m_rcBoard, (Rect{0, 0, 800, 560}));
        EXPECT_EQ(board->OnInitDialog(), (Rect{0, 0, 800, 560}));
        EXPECT_EQ(board->CanvasImage().size(), QSize(800, 560));
        board->OnPaint();
        // No picture: the canvas shows black as a new one does.
        EXPECT_EQ(Rgb(board->Frame(), 400, 300), 0u);
    }
}

TEST_F(PaintBoardTest, PlacementFollowsTheBoardRectangle) {
    WriteBackground(300, 200);
    auto board = Make();
    // The constructor has already set this rectangle from the picture, so a test that wants
    // another place sets it between construction and OnInitDialog.
    board->m_rcBoard = {100, 60, 400, 260};
    EXPECT_EQ(board->OnInitDialog(), (Rect{100, 60, 400, 260}));
    // A top above the screen places the window at y = 0.
    board->m_rcBoard = {50, -40, 350, 160};
    // Only the top is clamped and the size is kept: 160 - (-40) is 200 rows, so the bottom moves
    // from 160 to 200.
    EXPECT_EQ(board->OnInitDialog(), (Rect{50, 0, 350, 200}));
    EXPECT_FALSE(board->m_bTallerThanScreen);
    // The tail timer runs at 15 ms.
    EXPECT_EQ(host.timers.at(kTailTimer), 15);
}

TEST_F(PaintBoardTest, TallBackgroundIsCutToTheScreenAndSqueezedIntoIt) {
    host.screenHeight = 600;
    WriteBackground(40, 900);
    auto board = Make();
    const Rect at = board->OnInitDialog();
    EXPECT_EQ(at.Height(), 600);
    EXPECT_TRUE(board->m_bTallerThanScreen);
    host.client = {40, 600};
    board->OnPaint();
    // The picture is drawn 600 high; the canvas below it stays black.
    EXPECT_EQ(Rgb(board->CanvasImage(), 20, 599), 0x0AC81Eu);
    EXPECT_EQ(Rgb(board->CanvasImage(), 20, 601), 0u);
}

TEST_F(PaintBoardTest, StretchedViewWhileTheBoardDoesNotDraw) {
    auto board = Make("bg24.bmp");
    host.client = {800, 600};
    board->OnInitDialog();
    // With editing off, OnPaint shows the picture at the size given to SetScale. The client area
    // is larger than 640 x 480, which leaves a margin to check.
    board->m_bEditing = false;
    board->SetScale(640, 480);
    board->OnPaint();
    const QImage& shown = board->Frame();
    // 8 x 6 stretched 80 times: quadrant edges at 320 and 240.
    EXPECT_EQ(Rgb(shown, 319, 239), 0xFF0000u);
    // The samples touch the quadrant edges from both sides and must be pure colours, so a stretch
    // that blends neighbouring pixels would fail here.
    EXPECT_EQ(Rgb(shown, 320, 239), 0x00FF00u);
    EXPECT_EQ(Rgb(shown, 319, 240), 0x0000FFu);
    EXPECT_EQ(Rgb(shown, 639, 479), 0xFFFF00u);
    // Beyond the stretched picture the window shows what lies below.
    EXPECT_EQ(Rgb(shown, 700, 500), gfx::ToQColor(kColourKey).rgb() & 0xFFFFFF);
}

TEST_F(PaintBoardTest, SnapshotIsWhatTheWindowShowsAndSurvivesTheDocument) {
    WriteBackground(64, 48);
    auto board = Make();
    host.client = {64, 48};
    board->OnInitDialog();
    auto stroke = std::make_unique<CLineEx>(std::vector<Point>{{5, 5}, {50, 40}}, board.get());
    stroke->m_crColor = gfx::Rgb(0, 0, 255);
    stroke->m_nWidth = 3;
    board->Drawing().AddEntity(std::move(stroke));
    board->OnPaint();
    // The flag is down after OnPaint, which is where the snapshot is taken; the stroke is added
    // before that call and so belongs to the picture.
    EXPECT_FALSE(board->m_bSnapshotPending);
    const CDrawDoc& doc = board->m_doc;
    // These are the bytes BM read as a little-endian word. The pixels start after a 14 byte file
    // header and a 40 byte info header, and 64 x 48 pixels of 4 bytes give 12288, so the file size
    // is 12342.
    EXPECT_EQ(doc.m_bfh.type, 0x4D42);
    EXPECT_EQ(doc.m_bfh.offBits, 54u);
    EXPECT_EQ(doc.m_bfh.size, 64u * 48u * 4u + 54u);
    EXPECT_EQ(doc.m_bih.width, 64);
    EXPECT_EQ(doc.m_bih.height, 48);
    EXPECT_EQ(doc.m_bih.bitCount, 32);
    EXPECT_EQ(doc.m_nBits, 64u * 48u * 4u);
    // QImage equality also compares formats, so both sides are brought to RGB32, which leaves
    // alpha out of the comparison.
    const QImage shown = board->Frame().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(doc.Snapshot().convertToFormat(QImage::Format_RGB32), shown);

    // The saved bytes are loaded into a fresh document, so nothing of the first one can help the
    // second to match.
    const std::vector<std::uint8_t> saved = doc.Save();
    CDrawDoc back;
    ASSERT_TRUE(back.Load(saved.data(), saved.size()));
    EXPECT_EQ(back.m_pBits, doc.m_pBits);
    EXPECT_EQ(back.Snapshot().convertToFormat(QImage::Format_RGB32), shown);
}

TEST_F(PaintBoardTest, IdleTailTimerRepaintsNothingAndAPrunedPointRepaintsOnce) {
    auto board = Make();
    board->OnInitDialog();
    board->m_nTool = 0;
    const int before = host.paintRequests;
    for (int i = 0; i < 100; ++i) board->OnTimer(kTailTimer);
    EXPECT_EQ(host.paintRequests, before);
    // One tick takes one of the two points away and asks for one repaint, however many idle ticks
    // went before.
    board->m_tailPoints = {{1, 1}, {2, 2}};
    board->OnTimer(kTailTimer);
    EXPECT_EQ(board->m_tailPoints.size(), 1u);
    EXPECT_EQ(host.paintRequests, before + 1);
}

TEST_F(PaintBoardTest, DragTimerTellsTheParentAndNothingWithoutOne) {
    auto board = Make();
    // The handler is called directly, so no real time passes and the count of messages is exact.
    board->OnTimer(kDragTimer);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (BoardHostStandIn::Message{UM_DRAW_DONE, 0, 0, false}));
    host.hasParent = false;
    board->OnTimer(kDragTimer);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(PaintBoardTest, CloseReportsZeroThroughACellTheSessionMayHaveDropped) {
    auto board = Make();
    board->OnInitDialog();
    auto cell = std::make_shared<OwnerState>();
    // Starting from 1 shows that the 0 read later was written by OnClose.
    cell->Set(1);
    board->SetOwnerState(cell);
    board->OnClose();
    EXPECT_EQ(cell->Get(), 0);
    EXPECT_EQ(host.timers.count(kTailTimer), 0u);
    // The session goes first: the board still writes to live memory.
    cell->Set(1);
    // The weak pointer watches without owning. After the reset below the board holds the last
    // strong reference, so lock() gives a live cell only if the board shares ownership, and the
    // cell must expire together with the board.
    std::weak_ptr<OwnerState> watch = cell;
    cell.reset();
    board->OnClose();
    EXPECT_EQ(watch.lock()->Get(), 0);
    board.reset();
    EXPECT_TRUE(watch.expired());
}

// A crowded board keeps checkpoints of its canvas while shown; hidden, it
// lets them go and still shows the same picture, and undo still holds.
TEST_F(PaintBoardTest, AHiddenBoardLetsGoOfItsCheckpoints) {
    WriteBackground(400, 300);
    auto board = Make();
    board->OnInitDialog();
    // The points are computed, not random, so each run draws the same 60,000. The remainder keeps
    // them on the 400 x 300 board and makes some segments jump across it: in stroke 57 x goes from
    // 399 to 2.
    for (int s = 0; s < 600; ++s) {
        std::vector<Point> pts;
        for (int k = 0; k < 100; ++k) pts.push_back({(s * 7 + k * 3) % 400, (s * 11 + k) % 300});
        board->Drawing().AddEntity(std::make_unique<CLineEx>(pts, board.get()));
    }
    board->Invalidate(nullptr, true);
    board->OnPaint();
    // Without this check the test for an empty list after hiding would also pass on a board that
    // never made a checkpoint.
    ASSERT_FALSE(board->Canvas().CheckpointCounts().empty());
    const QImage shown = board->CanvasImage();
    board->OnShowWindow(false);
    EXPECT_TRUE(board->Canvas().CheckpointCounts().empty());
    EXPECT_EQ(board->CanvasImage(), shown);
    // Undo now has to work with the checkpoints gone. Its canvas is compared with the one
    // RefreshWhiteBoard leaves, so remains of the removed stroke would show as a difference.
    board->Undo();
    board->OnPaint();
    const QImage undone = board->CanvasImage();
    board->RefreshWhiteBoard();
    EXPECT_EQ(board->CanvasImage(), undone);
}

}  // namespace
}  // namespace crest::ink
