// The capture session's operations: placement, the cut to the background
// and the stretched view, documents and pictures with their centring and
// scroll bars, page modes, the tools' settings, history, handwriting files,
// operation records, the writing grid and the web methods.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "capture_fixture.h"
#include "drawing/board/draw_doc.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/window/draw_edit.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/timu_records.h"
#include "drawing/control/web_download.h"
#include "harness/platform_peer_fixture.h"
#include "harness/wait_until.h"
#include "platform/gfx/image_codec.h"
#include "platform/ui/message_box.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using com::Args;
using com::HResult;
using com::Variant;
namespace drive = harness::drive;

// The test framework takes ownership of the environment it is given, so the pointer is kept for
// use and must not be deleted here. Registering at static initialisation puts the peer's set-up
// ahead of the first test, and the cast restores the type that the framework's return value has
// lost.
auto* const peer = static_cast<harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::PlatformPeerFixture));

// A BMP of one colour.
void WriteBmp(const std::string& path, int w, int h, QRgb colour = qRgb(10, 120, 30)) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    // A fatal assertion leaves just this helper, not the test that called it. After a failed write
    // the test runs on and trips over the missing file later.
    ASSERT_TRUE(gfx::SaveImageFile(picture, path, gfx::ImageFormat::kBmp));
}

// A pen stroke posted to the board's handle.
void Stroke(win::Hwnd board, std::vector<QPoint> pts) {
    // The list must hold at least one point, since the first and the last are read
    // unconditionally. A single point gives a press and a release with no move between them.
    win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton,
                     win::PointLparam(pts[0].x(), pts[0].y()));
    for (std::size_t i = 1; i < pts.size(); ++i)
        win::PostMessage(board, win::kWmMouseMove, win::kMkLButton,
                         win::PointLparam(pts[i].x(), pts[i].y()));
    // The release reports no held button, because the left one is already up by then, and it
    // repeats the last point so that the stroke ends where the final move left it.
    win::PostMessage(board, win::kWmLButtonUp, 0, win::PointLparam(pts.back().x(), pts.back().y()));
    // Posted messages wait in the queue. Draining it here means the stroke is complete on return,
    // so callers can check the drawing at once.
    drive::ProcessEvents();
}

// The tests address the control's methods by dispatch number. Text gives the answer as a string,
// which is empty where a command succeeded and a message where it was refused; Call gives the raw
// value and, on request, the result code.
class CaptureSessionTest : public testing::CaptureFixture {};

TEST_F(CaptureSessionTest, MoveImageCutsTheBoardToItsBackgroundOrShowsItAtTheScale) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c, 100, 60, 500, 360);  // a 400 x 300 background
    ASSERT_NE(dlg, nullptr);
    // The arguments are edges, so 20, 30, 1020, 930 ask for 1000 x 900. The window is cut to the
    // 400 x 300 background, while the session keeps the rectangle as it was asked for.
    EXPECT_EQ(Text(c, 5, Rect4(20, 30, 1020, 930)), "");
    EXPECT_EQ(dlg->GetRect(), (win::Rect{20, 30, 400, 300}));
    EXPECT_EQ(c.Session().rect(), (SessionRect{20, 30, 1020, 930}));

    Call(c, 49, {Variant::I4(0)});
    // The two scales are sizes in pixels rather than factors. The next placement asks for 950 x
    // 860, yet the window becomes 400 x 380: 400.7 and 380.2 with their fractions dropped.
    Call(c, 45, {Variant::R4(400.7f), Variant::R4(380.2f)});
    EXPECT_FLOAT_EQ(c.Session().scaleH(), 400.7f);
    EXPECT_EQ(Text(c, 5, Rect4(50, 40, 1000, 900)), "");
    EXPECT_EQ(dlg->GetRect(), (win::Rect{50, 40, 400, 380}));
    EXPECT_FALSE(dlg->Board().m_bEditing);
}

TEST_F(CaptureSessionTest, ADocumentLargerThanTheScreenFillsItWithScrollBarsOfItsExcess) {
    // The document carries a snapshot and no strokes, so its size comes from the picture alone.
    CDrawDoc doc;
    QImage picture(2400, 1500, QImage::Format_RGB32);
    picture.fill(qRgb(0, 90, 160));
    doc.SetSnapshot(picture);
    ASSERT_TRUE(doc.SaveFile(here.File("large.crd")));

    CCaptureEdit& c = Make();
    EXPECT_EQ(Text(c, 26, {Variant::String(here.File("large.crd"))}), "");
    drive::ProcessEvents();
    PaintDlg* dlg = c.Session().Board();
    ASSERT_NE(dlg, nullptr);
    // The 2400 x 1500 picture exceeds the 1920 x 1080 screen in both directions, so the window
    // takes the whole screen from its corner instead of being centred.
    EXPECT_EQ(dlg->GetRect(), (win::Rect{0, 0, 1920, 1080}));
    EXPECT_TRUE(dlg->IsTopmost());
    EXPECT_EQ(drive::Grab(*dlg).pixel(500, 500), qRgb(0, 90, 160));
    const ScrollBarsOut& bars = c.Session().ScrollBars();
    EXPECT_TRUE(bars.horizontal && bars.vertical);
    // The picture is 480 pixels too wide and 420 too high. The bars run to 48 and 42, so one
    // scroll step stands for ten pixels.
    EXPECT_EQ(bars.horizontalMax, 48);
    EXPECT_EQ(bars.verticalMax, 42);
    // State 1 means that the board has opened and is ready; a board that is still waiting for its
    // content answers 0.
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
}

TEST_F(CaptureSessionTest, PicturesByPathAreBmpOnlyAndCentredWhole) {
    CCaptureEdit& c = Make();
    WriteBmp(here.File("p.bmp"), 800, 600);
    // The path is judged by its ending, with case counting: p.BMP is refused although p.bmp is
    // there, and p.png gets the answer about its type although no such file was written. The good
    // path comes last, so the board examined below is the one it opened.
    struct Case {
        std::string path;
        const char* text;
    } cases[] = {{"", kInvalidParamers},
                 {here.File("p.png"), kCanOpenBmpOnly},
                 {here.File("p.BMP"), kCanOpenBmpOnly},
                 {here.File("p.bmp"), ""}};
    for (const Case& k : cases) EXPECT_EQ(Text(c, 31, {Variant::String(k.path)}), k.text) << k.path;
    drive::ProcessEvents();
    PaintDlg* dlg = c.Session().Board();
    ASSERT_NE(dlg, nullptr);
    // Centred on 1920 x 1080: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(dlg->GetRect(), (win::Rect{560, 240, 800, 600}));
    EXPECT_FALSE(dlg->IsTopmost());
    EXPECT_EQ(drive::Grab(*dlg).pixel(10, 10), qRgb(10, 120, 30));
}

TEST_F(CaptureSessionTest, PicturesModeReadsOpenOnceTheBoardHasReadTheList) {
    CCaptureEdit& c = Make();
    EXPECT_EQ(Text(c, 56, {Variant::String(""), Variant::I4(1)}), kInvalidParamers);
    WriteBmp(here.File("a.bmp"), 300, 200);
    // Paths in the list are separated by a bar. The second one names a file that was not written,
    // to show that one bad entry does not spoil the call.
    EXPECT_EQ(
        Text(c, 56,
             {Variant::String(here.File("a.bmp") + "|" + here.File("b.png")), Variant::I4(1)}),
        "");
    PaintDlg* dlg = c.Session().Board();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->Board().m_bPageMode);
    EXPECT_TRUE(dlg->Board().m_bPPT);
    // The board reads the list during the call: its page is there (the
    // missing picture is skipped) and it has told the session so.
    EXPECT_EQ(dlg->Board().m_pageList.size(), 1u);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
    // In page mode MoveImage only moves the board.
    EXPECT_EQ(Text(c, 5, Rect4(10, 20, 410, 320)), "");
    // The page is 300 x 200 but the window becomes 400 x 300, so the cut to the background does
    // not apply here.
    EXPECT_EQ(dlg->GetRect(), (win::Rect{10, 20, 400, 300}));
    // A second list goes to the same board at zoom 1.
    dlg->Board().m_fZoom = 2.0f;
    // This file does not exist either. A list without one readable picture is still accepted, and
    // the pointer comparison shows that no second board is made for it.
    EXPECT_EQ(Text(c, 56, {Variant::String(here.File("c.png")), Variant::I4(0)}), "");
    EXPECT_EQ(c.Session().Board(), dlg);
    EXPECT_FLOAT_EQ(dlg->Board().m_fZoom, 1.0f);
}

TEST_F(CaptureSessionTest, QuestionsOpenABoardThatLaysThemOutAndScrollsToThem) {
    CCaptureEdit& c = Make();
    TIMU q;
    q.nIndex = 0;
    q.nType = 0;
    q.strContent = "q";
    q.arrOptions = {"a", "b"};
    QuestionFlags flags;
    flags.bDo = true;
    // The session is called directly here, so the questions arrive as structures and skip the
    // conversion from records that the dispatch method needs.
    c.Session().SetTiMus(1, {q, q}, flags);
    PaintDlg* dlg = c.Session().Board();
    ASSERT_NE(dlg, nullptr);
    PaintBoard& board = dlg->Board();
    EXPECT_TRUE(board.m_bPageMode);
    EXPECT_TRUE(board.m_bDo);
    // Two questions give two entries in the question list but three pages. The size is a fatal
    // check, so the rest does not run on a board laid out differently.
    ASSERT_EQ(board.m_pageList.size(), 3u);
    EXPECT_EQ(board.m_timuList.size(), 2u);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
    c.Session().ScrollToShiTi();
    EXPECT_EQ(board.m_nScrollY, 0);
}

TEST_F(CaptureSessionTest, AnOpenerReplacesABoardThatWasNotReadyRatherThanLeavingItBehind) {
    CCaptureEdit& c = Make();
    Text(c, 55, {Variant::String("http://127.0.0.1:1/page")});
    // The window's handle is kept rather than a pointer to the board. The board is destroyed
    // below, and a handle can still be asked about then, while a pointer would dangle.
    const win::Hwnd pages = c.Session().BoardWindow();
    ASSERT_NE(pages, 0u);
    // The window exists already, but its page has not arrived, so the state is 0. That is the
    // condition under which the next opener has to replace the board.
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 0);
    WriteBmp(here.File("q.bmp"), 300, 200);
    EXPECT_EQ(Text(c, 31, {Variant::String(here.File("q.bmp"))}), "");
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(pages));
    EXPECT_NE(c.Session().BoardWindow(), 0u);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
}

TEST_F(CaptureSessionTest, ToolMethodsSetTheBoardAsTheySay) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    PaintBoard& b = dlg->Board();
    // The rows run in order on one board, so the checks after the loop see what earlier rows left
    // behind. Method 58 picks between tools 17 and 18 by its argument, and the 5 given to method
    // 76 ends up as the number of polygon sides.
    struct Case {
        com::DispId id;
        Args args;
        std::int16_t tool;
    } tools[] = {{2, {}, 1},
                 {3, {}, 10},
                 {9, {}, 12},
                 {10, {}, 7},
                 {11, {}, 8},
                 {13, {}, 15},
                 {14, {}, 3},
                 {75, {}, 11},
                 {58, {Variant::I4(0)}, 17},
                 {58, {Variant::I4(1)}, 18},
                 {76, {Variant::I4(5)}, 14},
                 {38, {}, 6},
                 {12, {}, 4}};
    for (Case& k : tools) {
        EXPECT_EQ(Text(c, k.id, k.args), "") << k.id;
        EXPECT_EQ(b.m_nTool, k.tool) << k.id;
    }
    EXPECT_EQ(g_nPolygonSides, 5);
    EXPECT_FALSE(b.m_bMaskPen);  // the solid pen
    EXPECT_EQ(dlg->TextEditor()->m_nLimitText, 200);
    // The number of sides is a global that outlives this board. It is put back to 3 so that later
    // tests in the same process do not draw pentagons.
    g_nPolygonSides = 3;

    // One call colours both the pen and the text editor, so text typed afterwards matches the
    // strokes.
    EXPECT_EQ(Text(c, 6, {Variant::UI1(242), Variant::UI1(24), Variant::UI1(24)}), "");
    EXPECT_EQ(b.m_crPen, gfx::Rgb(242, 24, 24));
    EXPECT_EQ(dlg->TextEditor()->m_crText, gfx::Rgb(242, 24, 24));
    Text(c, 7, {Variant::UI1(9)});
    Text(c, 8, {Variant::UI1(30)});
    EXPECT_EQ(b.m_nLineWidth, 9);
    EXPECT_EQ(dlg->TextEditor()->m_nFontSize, 30);
    // Values below one are raised to it: an interval of 0 and a tail length of -4 both come out as
    // 1.
    Text(c, 36, {Variant::I4(0)});
    Text(c, 37, {Variant::I4(-4)});
    EXPECT_EQ(b.m_nTimerInterval, 1);
    EXPECT_EQ(b.m_nTailLength, 1);
    Text(c, 35, {Variant::UI1(1)});
    Text(c, 22, {Variant::UI1(0)});
    EXPECT_TRUE(b.m_bTail);
    EXPECT_FALSE(b.m_bMaskPen);
    // A value that is no unsigned char is refused by the interface.
    HResult hr = HResult::kOk;
    // 300 is above 255, the largest unsigned char. The result code starts out as success, so the
    // mismatch seen afterwards must come from this call.
    Call(c, 7, {Variant::I4(300)}, &hr);
    EXPECT_EQ(hr, HResult::kTypeMismatch);
}

TEST_F(CaptureSessionTest, AfterTheSmartPenThePenDrawsPlainStrokesAgain) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(c, 68), "");
    EXPECT_TRUE(dlg->Board().m_bSmartPen);
    // Choosing the ordinary pen has to switch the smart pen off as well. If the flag stayed on,
    // the loop below could be turned into a shape.
    EXPECT_EQ(Text(c, kDispDrawPen, {Variant::I4(0)}), "");
    EXPECT_FALSE(dlg->Board().m_bSmartPen);
    EXPECT_TRUE(dlg->Board().m_bMaskPen);
    // A closed loop, which the smart pen would take for a shape.
    std::vector<QPoint> loop;
    // 37 points in steps of 10 degrees on a circle of radius 100 round (400, 400). Step 36 is the
    // full turn, so the path ends back at (500, 400) where it began.
    for (int i = 0; i <= 36; ++i) {
        const double a = i * 3.14159265 / 18;
        loop.emplace_back(400 + static_cast<int>(100 * std::cos(a)),
                          400 + static_cast<int>(100 * std::sin(a)));
    }
    Stroke(dlg->GetHWND(), loop);
    ASSERT_EQ(dlg->Board().Drawing().GetCount(), 1u);
    // Entities are numbered from 1. The cast gives null for another kind of entity, so this fails
    // if the loop was recognised as a shape.
    EXPECT_NE(dynamic_cast<CLineEx*>(dlg->Board().Drawing().At(1)), nullptr);
}

TEST_F(CaptureSessionTest, HistoryMethodsAndTheirRefusals) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    // On an untouched board there is nothing to undo, redo or save, and each of the three methods
    // says so in a message of its own.
    EXPECT_EQ(Text(c, 16), kCanNotUndo);
    EXPECT_EQ(Text(c, 17), kCanNotRedo);
    EXPECT_EQ(Text(c, 43), kHasNotSaved);
    EXPECT_EQ(Call(c, 79).ToInt(), 0);
    Stroke(dlg->GetHWND(), {{100, 100}, {150, 120}, {200, 180}});
    // Method 79 follows the unsaved work: 0 on the fresh board, 1 after the stroke, and 0 again
    // once method 43 has closed the step block.
    EXPECT_EQ(Call(c, 79).ToInt(), 1);
    EXPECT_EQ(Text(c, 43), "");
    EXPECT_EQ(Call(c, 79).ToInt(), 0);
    // Undoing a step block undoes: no refusal.
    EXPECT_EQ(Text(c, 16), "");
    EXPECT_TRUE(dlg->Board().m_savedBlocks.empty());
    // With the saved block gone, a fresh stroke takes the ordinary way through undo, redo and
    // clearing. Redo needs the undo before it, or it would be refused as above.
    Stroke(dlg->GetHWND(), {{300, 300}, {350, 320}});
    EXPECT_EQ(Text(c, 16), "");
    EXPECT_EQ(Text(c, 17), "");
    EXPECT_EQ(Text(c, 15), "");
    EXPECT_TRUE(dlg->Board().m_stepPoints.empty());
    EXPECT_EQ(Text(c, 51), "0");
    // The flag is set by hand because a stroke posted by the helper has ended before it could be
    // observed. It is cleared again so that the board is not torn down as if in mid-stroke.
    dlg->Board().m_bIsDrawing = true;
    EXPECT_EQ(Text(c, 51), "1");
    dlg->Board().m_bIsDrawing = false;
}

TEST_F(CaptureSessionTest, HandwritingFilesKeepTheirNameRuleAndAnUnwritableOneIsAFailure) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    Stroke(dlg->GetHWND(), {{100, 100}, {150, 120}});
    // Starting from S_FALSE makes sure that the success checked below was really reported by the
    // call.
    HResult hr = HResult::kFalse;
    // The extension is compared with its case: a.CRD does not count as ending in .crd, so the
    // ending is added and the file becomes a.CRD.crd.
    Call(c, 60, {Variant::String(here.File("a.CRD"))}, &hr);
    EXPECT_EQ(hr, HResult::kOk);
    EXPECT_TRUE(fs::exists(here.File("a.CRD.crd")));
    EXPECT_EQ(dlg->Board().m_nTailMark, -1);

    std::string shown;
    // The answer is arranged before the call, because the message box is shown during the call and
    // has to be clicked away for it to return.
    harness::WhenShown<ui::MessageBoxWnd>(kBoardMessageTitle, [&](ui::MessageBoxWnd& box) {
        shown = box.Text();
        EXPECT_TRUE(drive::Click(box, "okBtn"));
    });
    Call(c, 60, {Variant::String(here.File("missing/b.crd"))}, &hr);
    // S_FALSE counts as success for a caller that tests just for failure codes, so the exact value
    // is compared. The path fails because its folder does not exist.
    EXPECT_EQ(hr, HResult::kFalse);
    EXPECT_EQ(shown, "无法创建文件！");

    // A cancelled dialog saves nothing and is no failure.
    drive::FileDialogAnswers answers;
    answers.Cancel();
    // An empty path makes this method ask for a file name, which the prepared answer cancels.
    Call(c, 60, {Variant::String("")}, &hr);
    EXPECT_EQ(hr, HResult::kOk);

    // Reopened into a fresh control's board, which stays where it was made.
    CCaptureEdit& other = Make();
    Call(other, 61, {Variant::String(here.File("a.CRD.crd"))});
    drive::ProcessEvents();
    ASSERT_NE(other.Session().Board(), nullptr);
    // The one stroke drawn in the first control has come back from the file.
    EXPECT_EQ(other.Session().Board()->Board().Drawing().GetCount(), 1u);
    EXPECT_EQ(Call(other, kDispGetState).ToInt(), 1);

    // A picture the board cannot write answers S_FALSE.
    Call(c, 19, {Variant::String(here.File("missing/p.png"))}, &hr);
    EXPECT_EQ(hr, HResult::kFalse);
    Call(c, 19, {Variant::String(here.File("p.png"))}, &hr);
    EXPECT_EQ(hr, HResult::kOk);
    // An empty path is an invalid argument here, whereas the handwriting method takes it as a
    // request for the file dialog.
    EXPECT_EQ(Text(c, 19, {Variant::String("")}), kInvalidParamers);
}

TEST_F(CaptureSessionTest, OperationRecordsCrossWithinTheCallersArrays) {
    CCaptureEdit& a = Make();
    PaintDlg* board_a = OpenOver(a);
    ASSERT_NE(board_a, nullptr);
    std::int32_t count = 0;
    // Pairs are laid out flat, a then b, so 64 integers hold 32 pairs. The count is in pairs,
    // which is why the last value sits at 2 * count - 1; a stroke recorded in more than 32 pairs
    // would make that index leave the array.
    std::vector<std::int32_t> record(64, 0);
    Call(a, 63, {Variant::RefI4Array(record.data(), record.size()), Variant::RefI4(&count)});
    EXPECT_EQ(count, 0);  // nothing recorded: nothing written
    Stroke(board_a->GetHWND(), {{100, 100}, {130, 110}, {160, 140}, {200, 150}});
    Call(a, 63, {Variant::RefI4Array(record.data(), record.size()), Variant::RefI4(&count)});
    ASSERT_GT(count, 2);
    const std::vector<OpPair>& ops = board_a->Board().m_opPoints;
    EXPECT_EQ(record[0], ops[0].a);
    EXPECT_EQ(record[2 * count - 1], ops[count - 1].b);

    // An array shorter than the record is filled as far as it goes.
    std::int32_t small[3] = {7, 7, 7};
    std::int32_t small_count = 0;
    // The array is declared with length 2 although three integers stand behind it. One pair fits,
    // the third integer is a guard that must remain 7, and the count still gives the full length,
    // so a caller can tell that its array was too short.
    Call(a, 63, {Variant::RefI4Array(small, 2), Variant::RefI4(&small_count)});
    EXPECT_EQ(small_count, count);
    EXPECT_EQ(small[0], ops[0].a);
    EXPECT_EQ(small[2], 7);

    CCaptureEdit& b = Make();
    PaintDlg* board_b = OpenOver(b);
    ASSERT_NE(board_b, nullptr);
    // A count beyond the array is cut to it; one pair is no operation.
    std::int32_t one = 1;
    Call(b, 64, {Variant::RefI4Array(record.data(), 2), Variant::RefI4(&one)});
    std::int32_t too_many = 1000;
    // The claimed 1000 pairs are cut to those that 2 * count integers hold. Exactly one entity
    // afterwards also proves that the single pair sent before drew nothing.
    Call(b, 64, {Variant::RefI4Array(record.data(), 2 * count), Variant::RefI4(&too_many)});
    ASSERT_EQ(board_b->Board().Drawing().GetCount(), 1u);
    // The board is cleared so that the pixel compared below comes from the last replay alone.
    Text(b, 15);
    Call(b, 64, {Variant::RefI4Array(record.data(), record.size()), Variant::RefI4(&count)});
    drive::ProcessEvents();
    // (160, 140) is one of the points of the stroke, so equal pixels there show that the replay
    // reached it.
    EXPECT_EQ(drive::Grab(*board_b).pixel(160, 140), drive::Grab(*board_a).pixel(160, 140));
}

TEST_F(CaptureSessionTest, BoardMethodsWithTheirArguments) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    PaintBoard& b = dlg->Board();
    // The four integers are edges. The same array declared with three is too short to be a
    // rectangle, and the second text is then dropped: the count remains 1.
    std::int32_t rect[4] = {10, 20, 210, 80};
    Call(c, 71, {Variant::String("文字"), Variant::RefI4Array(rect, 4)});
    EXPECT_EQ(b.Drawing().GetCount(), 1u);
    Call(c, 71, {Variant::String("cut"), Variant::RefI4Array(rect, 3)});
    EXPECT_EQ(b.Drawing().GetCount(), 1u);

    WriteBmp(here.File("pic.bmp"), 40, 30);
    Call(c, 62,
         {Variant::String(here.File("pic.bmp")), Variant::I4(5), Variant::I4(6), Variant::I4(40),
          Variant::I4(30)});
    EXPECT_EQ(b.Drawing().GetCount(), 2u);
    Call(c, 77, {Variant::I4(0)});
    Call(c, 77, {Variant::I4(3)});
    EXPECT_EQ(b.m_nPickedPos, 3);
    Call(c, 78, {Variant::String(here.File("pic.bmp"))});
    EXPECT_EQ(b.m_strSavePicPath, here.File("pic.bmp"));
    EXPECT_NE(dynamic_cast<CImageEntity*>(b.Drawing().At(1)), nullptr);
    Call(c, 67, {Variant::I2(1)});
    Call(c, 46, {Variant::String(here.File("part.bmp")), Variant::I4(64), Variant::I4(32)});
    QImage part;
    ASSERT_TRUE(gfx::LoadImageFile(here.File("part.bmp"), &part));
    // The two numbers passed with the path are the size of the saved picture, whatever the size of
    // the board.
    EXPECT_EQ(part.size(), QSize(64, 32));

    Call(c, 53, {Variant::I4(0)});
    EXPECT_FALSE(dlg->IsVisible());
    Call(c, 53, {Variant::I4(1)});
    EXPECT_TRUE(dlg->IsVisible());
    Call(c, 54, {Variant::I4(0)});
    EXPECT_FALSE(dlg->IsTopmost());
    Call(c, 52, {Variant::I4(0)});
    // A disabled window takes no input, so the board is enabled again before the test goes on.
    EXPECT_FALSE(win::IsWindowEnabled(dlg->GetHWND()));
    Call(c, 52, {Variant::I4(1)});

    // These change nothing.
    const win::Rect before = dlg->GetRect();
    EXPECT_EQ(Text(c, 34), "");
    Call(c, 44, {Variant::R4(3)});
    Call(c, 47, {Variant::R4(1), Variant::R4(2), Variant::I4(1)});
    EXPECT_EQ(dlg->GetRect(), before);
    EXPECT_EQ(c.Session().Board(), dlg);

    Call(c, 73, {Variant::I4(2)});
    EXPECT_EQ(b.m_nPyMode, 2);
    EXPECT_EQ(b.Drawing().LiveCount(), 0u);  // the grid comes on a cleared board
}

TEST_F(CaptureSessionTest, TheWritingGridOpensOnAWhiteScreenSizedPicture) {
    CCaptureEdit& c = Make();
    // No board is opened first: the method has to make its own background, which it writes as a
    // picture file and then opens.
    Call(c, 72, {Variant::I4(3)});
    drive::ProcessEvents();
    QImage white;
    ASSERT_TRUE(gfx::LoadImageFile(here.File("WallPaper.bmp"), &white));
    EXPECT_EQ(white.size(), QSize(1920, 1080));
    EXPECT_EQ(white.pixel(5, 5), qRgb(255, 255, 255));
    ASSERT_NE(c.Session().Board(), nullptr);
    EXPECT_EQ(c.Session().Board()->Board().m_nPyMode, 3);
    EXPECT_EQ(c.Session().Board()->GetRect(), (win::Rect{0, 0, 1920, 1080}));
}

TEST_F(CaptureSessionTest, QuestionsComeAsRecordsOnABoardOfTheirOwn) {
    CCaptureEdit& c = Make();
    TIMU q;
    q.strContent = "1 + 1 = ?";
    q.arrOptions = {"1", "2"};
    // A null entry beside a real record does not keep the board from opening, whereas a plain
    // number in place of the array, as tried below, is a type mismatch.
    Call(c, 59,
         {Variant::I4(1), Variant::Array({TimuToRecord(q), Variant::Null()}), Variant::I4(1),
          Variant::I4(0), Variant::I4(0), Variant::I4(0), Variant::I4(0), Variant::I4(0)});
    ASSERT_NE(c.Session().Board(), nullptr);
    EXPECT_TRUE(c.Session().pageMode());
    EXPECT_TRUE(c.Session().Board()->Board().m_bPageMode);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
    HResult hr = HResult::kOk;
    Call(c, 59,
         {Variant::I4(1), Variant::I4(5), Variant::I4(0), Variant::I4(0), Variant::I4(0),
          Variant::I4(0), Variant::I4(0), Variant::I4(0)},
         &hr);
    EXPECT_EQ(hr, HResult::kTypeMismatch);
}

TEST_F(CaptureSessionTest, WebMethodsUploadTheBoardAndOpenWhatTheyDownload) {
    ASSERT_TRUE(peer->Reset());
    CCaptureEdit& c = Make();
    // The address is empty as well, but the answer is about the absent board, so that check comes
    // first. With a board open, the same kind of address is refused as an argument.
    EXPECT_EQ(Text(c, 28, {Variant::String("")}), kUseCaptureFirst);
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Text(c, 27, {Variant::String("")}), kInvalidParamers);
    EXPECT_EQ(Text(c, 28, {Variant::String("ftp://127.0.0.1/x")}), kInvalidParamers);
    // A refused address must not leave an upload job behind.
    EXPECT_EQ(c.Session().Uploads().Current(UploadKind::kImage), nullptr);
    Stroke(dlg->GetHWND(), {{100, 100}, {180, 160}});
    EXPECT_EQ(Text(c, 28, {Variant::String(peer->Url("/transfer/upload?name=doc.crd"))}), "");
    const auto job = c.Session().Uploads().Current(UploadKind::kDocument);
    ASSERT_NE(job, nullptr);
    // The method returns while the upload may still be running. Waiting is needed because the
    // download below asks for this very file, and an ended job may have failed, so its state is
    // checked separately.
    ASSERT_TRUE(job->WaitEnded(30s));
    EXPECT_EQ(job->GetState(), UploadJob::State::kSent);

    CCaptureEdit& other = Make();
    EXPECT_EQ(Text(other, 32, {Variant::String("")}), kInvalidParamers);
    // Nothing was uploaded under this name. The failed download must also leave the control
    // without a board.
    EXPECT_EQ(Text(other, 32, {Variant::String(peer->Url("/transfer/file?id=1&name=none"))}),
              kCanNotDownload);
    EXPECT_EQ(other.Session().Board(), nullptr);
    EXPECT_EQ(Text(other, 32, {Variant::String(peer->Url("/transfer/file?id=1&name=doc.crd"))}),
              "");
    ASSERT_NE(other.Session().Board(), nullptr);
    EXPECT_EQ(other.Session().Board()->Board().Drawing().GetCount(), 1u);
}

}  // namespace
}  // namespace crest::ink
