// The board's files: documents saved and opened by their ".crd" rule,
// pictures in the format their extension names, failed reads and writes that
// change nothing, and pictures and texts taken into the drawing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "board_host_stand_in.h"
#include "drawing/board/board.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/text.h"
#include "harness/temp_dir.h"
#include "platform/gfx/image_codec.h"
#include "platform/proc/folders.h"

namespace crest::ink {
namespace {

namespace fs = std::filesystem;
using testing::BoardHostStandIn;

// The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
// vector, so a comparison of two results needs a file known to exist.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Judges by content, not by name, which lets the tests show that a file called p.gif holds PNG
// data.
gfx::ImageFormat FormatOf(const std::string& path) {
    const auto bytes = Bytes(path);
    return gfx::SniffFormat(bytes.data(), bytes.size());
}

class BoardFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { board = MakeBoard(); }
    // A board is initialised and painted once before a test uses it. Boards made here share the
    // fixture's host and data folder, so messages from a second board land in the same host lists.
    std::unique_ptr<PaintBoard> MakeBoard() {
        auto b =
            std::make_unique<PaintBoard>(host, BoardFolders{data.path(), proc::ProgramFolder()});
        b->OnInitDialog();
        b->OnPaint();
        return b;
    }
    // A pen stroke from (x, 10) to (x + 80, 60).
    void Stroke(PaintBoard& b, int x) {
        b.m_nTool = 0;
        BoardPointer p;
        p.buttons = BoardPointer::kButtonLeft;
        p.pt = {x, 10};
        b.m_bMaskPen = false;
        b.OnLButtonDown(p);
        p.pt = {x + 40, 40};
        b.OnMouseMove(p);
        p.pt = {x + 80, 60};
        b.OnMouseMove(p);
        // The buttons are cleared before the release is sent, so that event arrives with none
        // held, unlike the press and the moves.
        p.buttons = 0;
        b.OnLButtonUp(p);
        b.OnPaint();
    }
    // Counts the entities that still show. Empty nodes are skipped, and erased or cleared ones do
    // not count although they may remain in the list.
    int LiveCount(PaintBoard& b) {
        int n = 0;
        for (const auto& e : b.Drawing().Nodes()) n += e && e->IsLive() ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order, so the board goes first, while the host and the
    // folders it was built with still exist. Keep it declared last.
    harness::TempDir data{"files"};
    harness::TempDir out{"saved"};
    BoardHostStandIn host;
    std::unique_ptr<PaintBoard> board;
};

TEST_F(BoardFilesTest, DocumentsAreSavedAndFoundByTheirCaseSensitiveEnding) {
    Stroke(*board, 10);
    Stroke(*board, 200);
    struct Case {
        const char* given;
        const char* written;
    } cases[] = {{"a.crd", "a.crd"}, {"b", "b.crd"}, {"c.CRD", "c.CRD.crd"}};
    // The ending is matched by case: "c.CRD" does not count as a document name and gets ".crd"
    // added, giving "c.CRD.crd".
    for (const auto& c : cases) {
        ASSERT_TRUE(board->SaveDocument(out.File(c.given))) << c.given;
        EXPECT_TRUE(fs::exists(out.File(c.written))) << c.given;
        // Opening applies the same rule, so the name given finds the file.
        auto other = MakeBoard();
        ASSERT_TRUE(other->OpenDocument(out.File(c.given))) << c.given;
        EXPECT_EQ(LiveCount(*other), 2) << c.given;
        // Entities read from a file must point to the board that opened them, not to the one that
        // saved them.
        EXPECT_EQ(other->Drawing().At(1)->m_pBoard, other.get());
    }
    EXPECT_FALSE(fs::exists(out.File("c.CRD")));
    EXPECT_TRUE(host.shownMessages.empty());
}

TEST_F(BoardFilesTest, PictureBytesFollowTheExtensionInAnyCase) {
    Stroke(*board, 10);
    struct Case {
        const char* name;
        gfx::ImageFormat format;
    } cases[] = {
        {"p.jpg", gfx::ImageFormat::kJpeg}, {"p.JPEG", gfx::ImageFormat::kJpeg},
        {"p.png", gfx::ImageFormat::kPng},  {"p.bmp", gfx::ImageFormat::kBmp},
        {"p.BMP", gfx::ImageFormat::kBmp},  {"p.gif", gfx::ImageFormat::kPng},
        {"noext", gfx::ImageFormat::kPng},
    };
    // An extension with no format of its own here, such as ".gif", and a name with no extension
    // both end up as PNG.
    for (const auto& c : cases) {
        ASSERT_TRUE(board->SaveImage(out.File(c.name))) << c.name;
        EXPECT_EQ(FormatOf(out.File(c.name)), c.format) << c.name;
    }
    // The picture is the background's size, with the stroke on it.
    QImage saved;
    ASSERT_TRUE(gfx::LoadImageFile(out.File("p.png"), &saved));
    EXPECT_EQ(saved.size(), QSize(800, 560));
    // The stroke from x = 10 passes through (50, 40), its middle point. The mask drops the alpha
    // byte, so only the red is compared.
    EXPECT_EQ(saved.pixel(50, 40) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(BoardFilesTest, APortionIsBmpWhateverTheName) {
    ASSERT_TRUE(board->SavePortionBmp(out.File("part.png"), 120, 90));
    EXPECT_EQ(FormatOf(out.File("part.png")), gfx::ImageFormat::kBmp);
    QImage part;
    ASSERT_TRUE(gfx::LoadImageFile(out.File("part.png"), &part));
    EXPECT_EQ(part.size(), QSize(120, 90));
    // A width of zero is refused and reported by the return value.
    EXPECT_FALSE(board->SavePortionBmp(out.File("none.bmp"), 0, 90));
}

TEST_F(BoardFilesTest, EmptyPathsAskWithTheirDialogAndCancelWritesNothing) {
    // The answers are used up in order, one for each save with an empty path; nullopt stands for a
    // cancelled dialog. The last answer has no ending, so the document rule turns it into
    // "asked.crd".
    host.dialogAnswers = {out.File("asked.png"), std::nullopt, out.File("asked")};
    EXPECT_TRUE(board->SaveImage(""));
    EXPECT_EQ(FormatOf(out.File("asked.png")), gfx::ImageFormat::kPng);
    EXPECT_FALSE(board->SaveDocument(""));
    EXPECT_TRUE(board->SaveDocument(""));
    EXPECT_TRUE(fs::exists(out.File("asked.crd")));
    // The cancelled dialog is in the list too, which is why three kinds are expected for two files
    // written.
    EXPECT_EQ(host.dialogs,
              (std::vector<SaveDialogKind>{SaveDialogKind::kPicture, SaveDialogKind::kDocument,
                                           SaveDialogKind::kDocument}));
}

TEST_F(BoardFilesTest, AFileThatDoesNotReadWholeChangesNothing) {
    Stroke(*board, 10);
    // Without the variable the fixtures are looked up from the working directory, so the test must
    // then be started in the source root.
    const char* src = std::getenv("CRESTHALL_SOURCE_DIR");
    const std::string fixtures = std::string(src ? src : ".") + "/tests/drawing/board/fixtures/";
    for (const char* bad : {"truncated_half.crd", "truncated_last_byte.crd", "missing.crd"}) {
        // Cleared for each file, so that the comparison below means exactly one message for this
        // file and not a sum over the loop.
        host.shownMessages.clear();
        EXPECT_FALSE(board->OpenDocument(fixtures + bad)) << bad;
        EXPECT_EQ(host.shownMessages, std::vector<std::string>{"无法打开文件！"}) << bad;
        EXPECT_EQ(LiveCount(*board), 1) << bad;
    }
}

// A write that fails half-way (the file size limit stands in for a full or
// failing disk, as root would pass any permission) keeps the old file.
class FileSizeLimit {
  public:
    // By default SIGXFSZ ends the process; once ignored, a write past the limit fails with an
    // error that the code under test can handle. Only the soft limit is lowered, so the destructor
    // can raise it again without privileges. The limit holds for the whole process while the
    // object lives.
    explicit FileSizeLimit(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit now = old_;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

TEST_F(BoardFilesTest, FailedWritesKeepTheOldFileAndTheDrawing) {
    Stroke(*board, 10);
    ASSERT_TRUE(board->SaveDocument(out.File("old.crd")));
    ASSERT_TRUE(board->SaveImage(out.File("old.png")));
    const auto oldDocument = Bytes(out.File("old.crd"));
    const auto oldPicture = Bytes(out.File("old.png"));
    // The second stroke makes the drawing differ from both saved files, so an overwrite would show
    // in the byte comparison.
    Stroke(*board, 300);
    {
        // The limit ends with this block, so the later failures come from the folder that does not
        // exist and not from the size.
        FileSizeLimit limit(64);
        EXPECT_FALSE(board->SaveDocument(out.File("old.crd")));
        EXPECT_FALSE(board->SaveImage(out.File("old.png")));
    }
    EXPECT_EQ(Bytes(out.File("old.crd")), oldDocument);
    EXPECT_EQ(Bytes(out.File("old.png")), oldPicture);
    // A folder that cannot hold the file.
    EXPECT_FALSE(board->SaveDocument(out.File("no/such/folder/a.crd")));
    EXPECT_FALSE(board->SaveImage(out.File("no/such/folder/a.bmp")));
    // Four saves fail but two messages are expected, so the return value is what tells a caller of
    // each failure.
    EXPECT_EQ(host.shownMessages, (std::vector<std::string>{"无法创建文件！", "无法创建文件！"}));
    EXPECT_EQ(LiveCount(*board), 2);
    // The loop below would pass on an empty folder, so this first makes sure that there is
    // something in it. The loop then shows that failed writes leave no extra file beside the two
    // old ones.
    EXPECT_EQ(fs::directory_iterator(out.path()) == fs::directory_iterator(), false);
    for (const auto& entry : fs::directory_iterator(out.path()))
        EXPECT_TRUE(entry.path().filename() == "old.crd" || entry.path().filename() == "old.png")
            << entry.path();
}

TEST_F(BoardFilesTest, APasteLandsAtThePointPlusTheScrollAtNaturalSize) {
    host.clipboard = QImage(40, 30, QImage::Format_RGB32);
    host.clipboard.fill(QColor(0, 0, 255));
    board->m_nScrollY = 300;
    board->PasteFromClipboard({10, 20});
    auto* image = dynamic_cast<CImageEntity*>(board->Drawing().At(1));
    ASSERT_NE(image, nullptr);
    // The point (10, 20) plus the scroll of 300 gives y = 320, and the 40 by 30 picture puts the
    // other corner at (50, 350).
    EXPECT_EQ(image->m_pt1, (Point{10, 320}));
    EXPECT_EQ(image->m_pt2, (Point{50, 350}));
    // The picture is also kept as a JPEG in the data folder, and the host is given the path of
    // that copy.
    const std::string kept = data.File("StuImage.jpg");
    EXPECT_EQ(FormatOf(kept), gfx::ImageFormat::kJpeg);
    EXPECT_EQ(host.pasted, std::vector<std::string>{kept});

    // An empty clipboard adds nothing and tells nobody.
    host.clipboard = QImage();
    board->PasteFromClipboard({0, 0});
    EXPECT_EQ(LiveCount(*board), 1);
    EXPECT_EQ(host.pasted.size(), 1u);
}

TEST_F(BoardFilesTest, InsertedPicturesTakeTheirNaturalSizeAndBadFilesAddNothing) {
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(Qt::green);
    ASSERT_TRUE(gfx::SaveImageFile(pic, out.File("pic.png")));
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // insert below reads them.
    std::ofstream(out.File("bad.png")) << "not a picture";
    // The 100 by 100 passed here does not decide the size: the picture is 20 by 10, so it ends at
    // (25, 16).
    board->InsertImgToScene(out.File("pic.png"), 5, 6, 100, 100);
    board->InsertImgToScene(out.File("bad.png"), 5, 6, 100, 100);
    board->InsertImgToScene(out.File("missing.png"), 5, 6, 100, 100);
    ASSERT_EQ(LiveCount(*board), 1);
    auto* image = dynamic_cast<CImageEntity*>(board->Drawing().At(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_pt1, (Point{5, 6}));
    EXPECT_EQ(image->m_pt2, (Point{25, 16}));
    board->OnPaint();
    EXPECT_EQ(board->Frame().pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(BoardFilesTest, DrawnTextTakesTheEditorsFontAndColour) {
    host.editor.colour = gfx::Rgb(10, 120, 40);
    host.editor.font.lfHeight = 28;
    board->m_nFontSize = 24;
    board->GetDrawText("课堂", Rect{10, 20, 110, 60});
    board->GetDrawText("again", Rect{10, 80, 110, 120});
    // Position 1 is the newest entity, so the text added first is at 2.
    auto* text = dynamic_cast<CText*>(board->Drawing().At(2));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, "课堂");
    EXPECT_EQ(text->m_pt1, (Point{10, 20}));
    EXPECT_EQ(text->m_pt2, (Point{110, 60}));
    EXPECT_EQ(text->m_crColor, gfx::Rgb(10, 120, 40));
    // Two sizes are involved: the font height 28 comes from the editor, while m_nWidth takes the
    // board's m_nFontSize of 24.
    EXPECT_EQ(text->m_lf.lfHeight, 28);
    EXPECT_EQ(text->m_nWidth, 24);
    EXPECT_NE(text->m_nId, board->Drawing().At(1)->m_nId);
}

}  // namespace
}  // namespace crest::ink
