// Pointer and keys on the real board window: Qt events and posted mouse
// messages draw alike, a tracked drag runs its own loop (and survives the
// board closing under it), the text editor with its size, growth and Escape,
// the eraser window of this process, and two boards of one process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <memory>
#include <vector>

#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "drawing/board/window/draw_edit.h"
#include "drawing/board/window/my_edit.h"
#include "drawing/board/window/paint_dlg.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "platform/win/input.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "recording_parent.h"

namespace crest::ink {
namespace {

namespace drive = harness::drive;

using testing::RecordingParent;

// Drives real PaintDlg windows with synthetic input and checks the drawing, the editors, the
// window state and what reaches a recording parent. Qt and Key send their events, which are
// handled before they return. Post merely queues a message, so a test runs ProcessEvents before it
// looks at the result. A board's first entity is read back through Drawing().At(1). Tests that
// keep their board open destroy it themselves, while the fixture's parent window and data folder
// still exist.
class BoardWindowInput : public harness::UiTest {
  protected:
    // Pending events run before the handle is turned back into its dialog. The result can be null,
    // so callers assert on it before any use.
    PaintDlg* Open(std::optional<Rect> at = std::nullopt) {
        const win::Hwnd h = ui::Open<PaintDlg>(PaintDlg::Spec(parent.hwnd()), at,
                                               BoardFolders{data.path(), proc::ProgramFolder()});
        drive::ProcessEvents();
        return ui::FromHandle<PaintDlg>(h);
    }
    // A mouse event as the screen delivers it to the board's widget.
    static void Qt(PaintDlg& dlg, QEvent::Type type, QPoint pt, Qt::MouseButtons held) {
        // A Qt move event names no causing button. The buttons still down travel in held, which is
        // why a release passes NoButton there.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The same point serves as local and global position, so the global one takes no account
        // of where the window stands.
        QMouseEvent e(type, QPointF(pt), QPointF(pt), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg.Widget(), &e);
    }
    // A board with a rectangle (100, 100)-(200, 200) and the select tool.
    PaintDlg* OpenWithRectangle() {
        // A failed open is passed on as null for the test's own assertion.
        PaintDlg* dlg = Open();
        if (dlg == nullptr) return nullptr;
        PaintBoard& board = dlg->Board();
        // The unique_ptr hands the rectangle over to the board, so tests fetch it again from the
        // drawing.
        board.AddNew(
            std::make_unique<CRectangle>(Point{100, 100}, Point{200, 200}, Point{}, &board));
        board.OnPaint();
        board.m_nTool = 15;
        return dlg;
    }
    // The point is packed into lparam as client coordinates and keys goes into wparam as the
    // held-button flags, hence 0 for a release.
    static void Post(win::Hwnd h, win::MessageId id, QPoint pt, win::Wparam keys) {
        win::PostMessage(h, id, keys, win::PointLparam(pt.x(), pt.y()));
    }
    // Sends press and release to the same widget, so w must outlive whatever the press sets off.
    // The text is what an editor inserts; keys such as arrows leave it empty.
    static void Key(QWidget* w, int key, const QString& text = QString()) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &up);
    }

    // Declared before the parent, so the folder is removed after the parent window is gone.
    harness::TempDir data{"boardinput"};
    RecordingParent parent;
};

// One path of four points is drawn three ways on three boards. The board fed by Qt events is the
// reference for the other two.
TEST_F(BoardWindowInput, PostedMouseMessagesAndATouchStrokeDrawAsQtEventsDo) {
    const std::vector<QPoint> path = {{50, 60}, {90, 100}, {140, 120}, {200, 90}};
    PaintDlg* byQt = Open();
    ASSERT_NE(byQt, nullptr);
    Qt(*byQt, QEvent::MouseButtonPress, path[0], Qt::LeftButton);
    // Starts at 1 because the press has already delivered path[0].
    for (std::size_t i = 1; i < path.size(); ++i)
        Qt(*byQt, QEvent::MouseMove, path[i], Qt::LeftButton);
    Qt(*byQt, QEvent::MouseButtonRelease, path.back(), Qt::NoButton);

    PaintDlg* byPost = Open();
    ASSERT_NE(byPost, nullptr);
    const win::Hwnd h = byPost->GetHWND();
    Post(h, win::kWmLButtonDown, path[0], win::kMkLButton);
    for (std::size_t i = 1; i < path.size(); ++i)
        Post(h, win::kWmMouseMove, path[i], win::kMkLButton);
    Post(h, win::kWmLButtonUp, path.back(), 0);
    // The posted stroke is handled here; before this call it sits in the queue.
    drive::ProcessEvents();

    // A finger on a touch screen, through Qt's touch input.
    PaintDlg* byTouch = Open();
    ASSERT_NE(byTouch, nullptr);
    harness::TouchStroke(*byTouch, path);

    auto* a = dynamic_cast<CLineEx*>(byQt->Board().Drawing().At(1));
    ASSERT_NE(a, nullptr);
    // The press and three moves give four points. The release repeats the last position and adds
    // no fifth.
    EXPECT_EQ(a->m_points.size(), 4u);
    for (PaintDlg* other : {byPost, byTouch}) {
        auto* b = dynamic_cast<CLineEx*>(other->Board().Drawing().At(1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_points, b->m_points);
        // The recorded operation must match as well as the finished line.
        EXPECT_EQ(byQt->Board().m_opPoints, other->Board().m_opPoints);
        // Each window shows the stroke.
        EXPECT_EQ(drive::Grab(*byQt), drive::Grab(*other));
    }
    byQt->Destroy();
    byPost->Destroy();
    byTouch->Destroy();
}

TEST_F(BoardWindowInput, SelectDragRunsItsOwnLoopAndMovesTheEntity) {
    PaintDlg* dlg = OpenWithRectangle();
    ASSERT_NE(dlg, nullptr);
    PaintBoard& board = dlg->Board();
    const win::Hwnd h = dlg->GetHWND();
    // The moves and the release are queued before the press is handled, so the drag's own loop
    // finds them waiting.
    Post(h, win::kWmLButtonDown, {150, 150}, win::kMkLButton);
    Post(h, win::kWmMouseMove, {170, 160}, win::kMkLButton);
    Post(h, win::kWmMouseMove, {190, 170}, win::kMkLButton);
    Post(h, win::kWmLButtonUp, {190, 170}, 0);
    drive::ProcessEvents();
    auto* rect = dynamic_cast<CRectangle*>(board.Drawing().At(1));
    // The pointer goes from (150, 150) to (190, 170), which is +40, +20, so the corner (100, 100)
    // lands on (140, 120).
    EXPECT_EQ(rect->m_pt1, (Point{140, 120}));
    // After the pair with the tool number, the pairs hold the whole offset (40, 20), not the
    // single steps of (20, 10).
    EXPECT_EQ(board.m_opPoints, (std::vector<OpPair>{{15, 0}, {40, 20}, {40, 20}, {40, 20}}));
    // The drag must give the capture back when its loop ends, or later mouse input would keep
    // going to this window.
    EXPECT_FALSE(dlg->HasCapture());
    dlg->Destroy();
}

TEST_F(BoardWindowInput, BoardClosedDuringATrackedDragGoesCleanly) {
    PaintDlg* dlg = OpenWithRectangle();
    ASSERT_NE(dlg, nullptr);
    const win::Hwnd h = dlg->GetHWND();
    Post(h, win::kWmLButtonDown, {150, 150}, win::kMkLButton);
    Post(h, win::kWmMouseMove, {170, 160}, win::kMkLButton);
    // No button-up is queued, so the close arrives while the drag is still under way.
    win::PostMessage(h, win::kWmClose);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
    // The handle is dead at once, but the lookup of its dialog gets time to turn null. Calling
    // dlg->Destroy() here would use a dialog that has already gone.
    EXPECT_TRUE(harness::WaitUntilUi([&] { return ui::FromHandle<PaintDlg>(h) == nullptr; }));
}

TEST_F(BoardWindowInput, TextEntryTypesIntoASizedEditorAndEndsInATextBox) {
    PaintDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    PaintBoard& board = dlg->Board();
    board.m_nTool = 4;
    const win::Hwnd h = dlg->GetHWND();
    Post(h, win::kWmLButtonDown, {40, 50}, win::kMkLButton);
    Post(h, win::kWmLButtonUp, {40, 50}, 0);
    drive::ProcessEvents();
    CDrawEdit* edit = dlg->TextEditor();
    ASSERT_TRUE(edit->isVisible());
    // The editor opens with its top left corner on the click. QRect takes a size, 300 by 60, while
    // the board's Rect takes edges: 40 + 300 = 340 and 50 + 60 = 110 in the checks below.
    EXPECT_EQ(edit->geometry(), QRect(40, 50, 300, 60));
    EXPECT_FALSE(edit->m_bEnded);
    for (const QString& c : {QString("A"), QString("B")})
        Key(edit, c == "A" ? Qt::Key_A : Qt::Key_B, c);
    EXPECT_EQ(edit->Text(), "AB");
    // Ctrl in the editor reaches the board too.
    Key(edit, Qt::Key_Control);
    // A click elsewhere ends the entry.
    Post(h, win::kWmLButtonDown, {500, 400}, win::kMkLButton);
    Post(h, win::kWmLButtonUp, {500, 400}, 0);
    drive::ProcessEvents();
    // The click that ended the entry turned the typed text into an entity of the drawing.
    auto* text = dynamic_cast<CText*>(board.Drawing().At(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, "AB");
    EXPECT_EQ(text->BoardBounds(), (Rect{40, 50, 340, 110}));
    EXPECT_FALSE(edit->isVisible());
    // The parent hears of the finished entry exactly once.
    ASSERT_EQ(parent.inputs.size(), 1u);
    EXPECT_EQ(parent.inputs[0].text, "AB");
    EXPECT_EQ(parent.inputs[0].rect, (Rect{40, 50, 340, 110}));
    dlg->Destroy();
}

TEST_F(BoardWindowInput, FullEditorGrowsBelowTwoHundredCharactersOnly) {
    PaintDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    dlg->Board().m_nTool = 4;
    Post(dlg->GetHWND(), win::kWmLButtonDown, {40, 50}, win::kMkLButton);
    Post(dlg->GetHWND(), win::kWmLButtonUp, {40, 50}, 0);
    drive::ProcessEvents();
    CDrawEdit* edit = dlg->TextEditor();
    // The two counts sit on either side of the limit: 199 may still grow, 200 may not.
    for (const int count : {199, 200}) {
        edit->setPlainText(QString(count, QChar('W')));
        // Measured anew in each pass, since the second one starts from the height the first one
        // left.
        const int before = edit->height();
        Key(edit, Qt::Key_W, "W");
        drive::ProcessEvents();
        // The typed W is not inserted in either pass. At 199 the key makes the editor 60 px taller
        // instead; at 200 it changes nothing.
        EXPECT_EQ(edit->Text().size(), static_cast<std::size_t>(count)) << count;
        EXPECT_EQ(edit->height(), count < 200 ? before + 60 : before) << count;
    }
    dlg->Destroy();
}

TEST_F(BoardWindowInput, EditorEscapeTracesAndClosesItsBoardTheSecondTime) {
    // The recorder stands in for the board, so a close request is noted in its list.
    RecordingParent board;
    CDrawEdit edit;
    edit.SetBoard(board.hwnd());
    std::vector<std::string> trace;
    // The sink holds a reference to the local trace, so it has to be removed before the test
    // returns.
    SetDebugTraceSink([&](std::string_view line) { trace.emplace_back(line); });
    edit.show();
    // Set by hand because no board has started an entry for this editor.
    edit.m_bEnded = false;
    edit.setPlainText("abc");
    edit.moveCursor(QTextCursor::End);
    // Ended: arrows are ignored, typed characters still go in.
    edit.m_bEnded = true;
    // Had the arrow moved the cursor back, the x would land before the c and give "abxc".
    Key(&edit, Qt::Key_Left);
    Key(&edit, Qt::Key_X, "x");
    EXPECT_EQ(edit.Text(), "abcx");
    edit.m_bEnded = false;
    // The first Escape empties the text and marks the entry ended, but sends the board nothing.
    Key(&edit, Qt::Key_Escape);
    EXPECT_EQ(trace, (std::vector<std::string>{"start!"}));
    EXPECT_TRUE(edit.m_bEnded);
    EXPECT_TRUE(edit.Text().empty());
    EXPECT_TRUE(board.received.empty());
    // With the entry already ended, Escape goes on to close the board. The trace keeps the first
    // press's line, so "start!" is expected twice.
    Key(&edit, Qt::Key_Escape);
    SetDebugTraceSink(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"start!", "start!", "stop!"}));
    ASSERT_FALSE(board.received.empty());
    // No events are pumped after the key, so the close has to arrive during the key press itself.
    EXPECT_EQ(board.Ids().front(), win::kWmClose);
}

TEST_F(BoardWindowInput, EnterInTheAnswerFieldTellsItsParentFirst) {
    RecordingParent box;
    CMyEdit field;
    field.SetParentWindow(box.hwnd());
    field.setText("42");
    Key(&field, Qt::Key_Return, "\r");
    // Return is reported to the parent as a single message and leaves no "\r" in the field.
    ASSERT_EQ(box.Ids(), (std::vector<win::MessageId>{UM_INPUT_DONE}));
    EXPECT_EQ(field.text(), "42");
}

TEST_F(BoardWindowInput, EscapeInTheEditorClosesTheBoard) {
    PaintDlg* dlg = Open();
    ASSERT_NE(dlg, nullptr);
    dlg->Board().m_nTool = 4;
    const win::Hwnd h = dlg->GetHWND();
    Post(h, win::kWmLButtonDown, {40, 50}, win::kMkLButton);
    Post(h, win::kWmLButtonUp, {40, 50}, 0);
    drive::ProcessEvents();
    // One Escape is enough on a real board, while the lone editor above needs two.
    Key(dlg->TextEditor(), Qt::Key_Escape);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(h));
}

TEST_F(BoardWindowInput, EraserWindowOfThisProcessIsCentredOnThePointerAndHidden) {
    // The board is never given this handle, so it has to find the window by itself.
    win::MessageWindow eraser(win::WindowSpec::Of("Eraser", kEraserWindowTitle),
                              [](win::Message& m) { return win::DefWindowProc(m); });
    PaintDlg* dlg = Open(Rect{100, 50, 900, 610});
    ASSERT_NE(dlg, nullptr);
    const win::Hwnd h = dlg->GetHWND();
    // SendMessage returns after the board has handled it, so the size can be checked without
    // pumping events.
    win::SendMessage(h, UM_SET_ERASER_SIZE, 0, 96);
    EXPECT_EQ(dlg->Board().m_nEraserSize, 96);
    dlg->Board().m_nTool = 3;
    Post(h, win::kWmLButtonDown, {200, 150}, win::kMkLButton);
    drive::ProcessEvents();
    auto info = win::GetWindowInfo(eraser.hwnd());
    ASSERT_TRUE(info.has_value());
    // The window origin plus the pointer minus half of 96 gives 252, 152. win::Rect holds position
    // and size, unlike the edges passed to Open.
    EXPECT_EQ(info->rect, (win::Rect{100 + 200 - 48, 50 + 150 - 48, 96, 96}));
    EXPECT_TRUE(info->visible);
    Post(h, win::kWmMouseMove, {300, 200}, win::kMkLButton);
    drive::ProcessEvents();
    // The same sum for the move: 100 + 300 - 48 = 352 and 50 + 200 - 48 = 202.
    EXPECT_EQ(win::GetWindowInfo(eraser.hwnd())->rect, (win::Rect{352, 202, 96, 96}));
    Post(h, win::kWmLButtonUp, {300, 200}, 0);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindowVisible(eraser.hwnd()));
    dlg->Destroy();
}

TEST_F(BoardWindowInput, BoardClosedWhileReEditingLeavesTheOtherBoardClean) {
    PaintDlg* first = Open();
    PaintDlg* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (PaintDlg* dlg : {first, second}) {
        PaintBoard& board = dlg->Board();
        board.AddNew(std::make_unique<CText>(Point{100, 100}, Point{300, 160}, "text"), false);
        board.OnPaint();
        board.m_nTool = 15;
    }
    const win::Hwnd h1 = first->GetHWND(), h2 = second->GetHWND();
    // The point lies inside the text's box, so the double click opens that text for editing.
    Post(h1, win::kWmLButtonDblClk, {150, 130}, win::kMkLButton);
    Post(h1, win::kWmLButtonUp, {150, 130}, 0);
    drive::ProcessEvents();
    ASSERT_TRUE(first->TextEditor()->isVisible());
    // Closes the first board with its editor still open and nothing committed.
    win::PostMessage(h1, win::kWmClose);
    drive::ProcessEvents();
    ASSERT_FALSE(win::IsWindow(h1));
    // The other board's next press commits nothing of the gone board's.
    Post(h2, win::kWmLButtonDown, {500, 400}, win::kMkLButton);
    Post(h2, win::kWmLButtonUp, {500, 400}, 0);
    drive::ProcessEvents();
    // The press at (500, 400) is outside the text, where it would end a pending entry. An
    // unchanged text shows that none was carried over.
    EXPECT_EQ(dynamic_cast<CText*>(second->Board().Drawing().At(1))->m_strText, "text");
    // The first board went with its close, so its pointer is not used again.
    second->Destroy();
}

}  // namespace
}  // namespace crest::ink
