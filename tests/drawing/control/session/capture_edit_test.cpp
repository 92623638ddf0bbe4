// The control by dispatch identifier: what the methods need of the session
// (before any board and after the board closed itself), the client's road,
// a control that goes before its board, calls from another thread, its own
// window, and the window capture.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <set>
#include <thread>

#include "capture_fixture.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/capture_identity.h"
#include "platform/gfx/image_codec.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

using com::Args;
using com::HResult;
using com::Variant;
using testing::ArgStorage;
using testing::SampleArgs;
namespace drive = harness::drive;

class CaptureEditTest : public testing::CaptureFixture {
  protected:
    // Every method that neither makes a board nor runs a dialog: those that
    // need an open board refuse, those that need a board do nothing.
    void ExpectEveryMethodIdleWithoutABoard(CCaptureEdit& c) {
        // These identifiers are left out of the loop. A new method that opens a board or a dialog
        // has to be added here, or the loop would call it and could break the checks on Board() or
        // wait in the dialog.
        static const std::set<com::DispId> makers = {4,  5,  25, 26, 29, 30, 31, 32,
                                                     33, 39, 55, 56, 59, 61, 72};
        for (const CaptureMethod& m : CaptureEditMethods()) {
            if (makers.count(m.info.id) != 0) continue;
            // Fresh for each method and alive past the call, because reference arguments point
            // into it; the check on count below then shows whether this very method wrote to it.
            ArgStorage storage;
            // Passing hr switches off Call's own success check, so that a failure is reported here
            // with the method's name.
            HResult hr = HResult::kOk;
            const Variant r = Call(c, m.info.id, SampleArgs(m, storage), &hr);
            EXPECT_TRUE(com::Succeeded(hr)) << m.info.name;
            if (m.needs == Needs::kOpen) {
                EXPECT_EQ(r.ToString(), kUseCaptureFirst) << m.info.name;
            }
            EXPECT_EQ(c.Session().Board(), nullptr) << m.info.name;
            EXPECT_EQ(storage.count, 0) << m.info.name;
        }
        // By now the loop has run through the remaining methods, so these values also show that
        // none of them left something behind in the session.
        EXPECT_EQ(Call(c, kDispGetState).ToInt(), 0);
        EXPECT_EQ(Call(c, kDispGetMyWnd).ToInt64(), 0);
        EXPECT_EQ(Text(c, 43), kHasNotSaved);
        EXPECT_EQ(Text(c, 51), "0");
    }
};

TEST_F(CaptureEditTest, WithoutABoardEveryMethodRefusesOrDoesNothing) {
    ExpectEveryMethodIdleWithoutABoard(Make());
}

TEST_F(CaptureEditTest, AfterEscapeClosesTheBoardEveryMethodIsSafeAndTheStateReadsZero) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
    // Escape makes the board close itself, without the control's Close. The dlg pointer must not
    // be used after the events are served.
    drive::KeyDown(*dlg, Qt::Key_Escape);
    drive::ProcessEvents();
    ExpectEveryMethodIdleWithoutABoard(c);
    // A new board comes as before.
    EXPECT_EQ(Text(c, 5, Rect4(100, 60, 1840, 1020)), "");
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
}

TEST_F(CaptureEditTest, RectangleChecksOfCaptureAndPlacement) {
    CCaptureEdit& c = Make();
    struct Case {
        // The first four break one rule or more: right 5 is left of 10, left is -1, bottom is -2,
        // bottom 7 is above top 8. The all-zero rectangle has no size and is still accepted by the
        // capture.
        int l, t, r, b;
        const char* text;
    } cases[] = {{10, 10, 5, 20, kInvalidParamers},
                 {-1, 0, 5, 5, kInvalidParamers},
                 {0, 0, 5, -2, kInvalidParamers},
                 {5, 8, 9, 7, kInvalidParamers},
                 {0, 0, 0, 0, ""}};
    for (const Case& k : cases) {
        EXPECT_EQ(Text(c, 4, Rect4(k.l, k.t, k.r, k.b)), k.text)
            << k.l << "," << k.t << "," << k.r << "," << k.b;
        // Placement is tried just with the refused rectangles. An accepted one could open a board,
        // and the check after the loop wants none.
        if (*k.text != '\0') {
            EXPECT_EQ(Text(c, 5, Rect4(k.l, k.t, k.r, k.b)), k.text);
        }
    }
    EXPECT_EQ(c.Session().Board(), nullptr);
}

TEST_F(CaptureEditTest, TheClientRoadGivesOneBoardOverTheCapturedArea) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetRect(), (win::Rect{100, 60, 1740, 960}));
    EXPECT_EQ(win::GetOwner(dlg->GetHWND()), parent.hwnd());
    EXPECT_TRUE(dlg->IsTopmost());
    // Board point (30, 40) is screen point (100 + 30, 60 + 40), so the captured picture sits under
    // the board without a shift.
    EXPECT_EQ(drive::Grab(*dlg).pixel(30, 40), testing::ScreenAt(130, 100));
    EXPECT_EQ(Call(c, kDispGetMyWnd).ToInt64(), static_cast<std::int64_t>(dlg->GetHWND()));
    EXPECT_EQ(dlg->Board().m_nLineWidth, 5);

    // While open: no second capture, no other parent.
    EXPECT_EQ(Text(c, 4, Rect4(0, 0, 10, 10)), kHasCaptured);
    // Both ways of naming a parent are refused while a board is open, even with handle 0. After
    // Close the same variable is accepted and clears the parent.
    std::int64_t other = 0;
    EXPECT_EQ(Text(c, 66, {Variant::RefI8(&other)}), kUseCloseFirst);
    EXPECT_EQ(Text(c, 41, {Variant::RefI8(&other)}), kUseCloseFirst);

    // A pen stroke posted to the board tells the parent.
    parent.received.clear();
    // Posted input waits in the queue, so the parent's list and the drawing are read only after
    // ProcessEvents.
    win::PostMessage(dlg->GetHWND(), win::kWmLButtonDown, win::kMkLButton,
                     win::PointLparam(200, 200));
    win::PostMessage(dlg->GetHWND(), win::kWmMouseMove, win::kMkLButton,
                     win::PointLparam(260, 230));
    win::PostMessage(dlg->GetHWND(), win::kWmLButtonUp, 0, win::PointLparam(260, 230));
    drive::ProcessEvents();
    const auto ids = parent.Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), UM_DRAW_DONE), ids.end());
    EXPECT_FALSE(dlg->Board().Drawing().IsEmpty());

    // Kept as a number because dlg may be gone once the close is served.
    const win::Hwnd first = dlg->GetHWND();
    EXPECT_EQ(Text(c, kDispClose), "");
    // No events have run since Close, so the refusal shows that the session lets go of its board
    // at once, before the window is gone.
    EXPECT_EQ(Text(c, kDispDrawPen, {Variant::I4(0)}), kUseCaptureFirst);
    EXPECT_EQ(Text(c, 66, {Variant::RefI8(&other)}), "");
    EXPECT_EQ(c.Session().parent(), 0u);
    EXPECT_EQ(Text(c, 5, Rect4(100, 60, 1840, 1020)), "");
    drive::ProcessEvents();
    // The closing board and the new one overlap for a while; serving the events must end the first
    // and leave the second.
    EXPECT_FALSE(win::IsWindow(first));
    ASSERT_NE(c.Session().Board(), nullptr);
    EXPECT_NE(c.Session().BoardWindow(), first);
    // The stroke drawn on the first board must not carry over to the new one.
    EXPECT_TRUE(c.Session().Board()->Board().Drawing().IsEmpty());
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
}

TEST_F(CaptureEditTest, ABoardStillClosingCannotCloseTheNextOne) {
    CCaptureEdit& c = Make();
    ASSERT_NE(OpenOver(c), nullptr);
    // Close posts the board its close; the next board comes before it is served.
    EXPECT_EQ(Text(c, kDispClose), "");
    EXPECT_EQ(Text(c, 5, Rect4(100, 60, 1840, 1020)), "");
    drive::ProcessEvents();
    // If the old board's late close reached the session as its own, the state would read 0 here.
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 1);
    EXPECT_EQ(Text(c, 2), "");
}

TEST_F(CaptureEditTest, AControlDestroyedFirstLeavesItsBoardUsableAndClosable) {
    CCaptureEdit& c = Make();
    PaintDlg* dlg = OpenOver(c);
    ASSERT_NE(dlg, nullptr);
    const win::Hwnd board = dlg->GetHWND();
    // Take hands over the fixture's pointer and reset destroys the control, so c must not be
    // touched from here on. The board window has to survive this, with no control behind it.
    Take(c).reset();
    ASSERT_TRUE(win::IsWindow(board));
    win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(50, 50));
    win::PostMessage(board, win::kWmMouseMove, win::kMkLButton, win::PointLparam(90, 70));
    win::PostMessage(board, win::kWmLButtonUp, 0, win::PointLparam(90, 70));
    drive::ProcessEvents();
    EXPECT_FALSE(ui::FromHandle<PaintDlg>(board)->Board().Drawing().IsEmpty());
    // With the control gone, closing goes through the window itself.
    win::PostMessage(board, win::kWmClose);
    drive::ProcessEvents();
    EXPECT_FALSE(win::IsWindow(board));
}

TEST_F(CaptureEditTest, CallsFromAnotherThreadAreRefused) {
    CCaptureEdit& c = Make();
    // Starts as kOk so that the refusal has to come from the call. The join below ends the thread
    // before the value is read.
    HResult got = HResult::kOk;
    std::thread([&] {
        // Invoke is called directly, and the result is judged on the test's own thread after the
        // join.
        Args none;
        Variant r;
        got = c.Invoke(kDispGetState, com::InvokeKind::kMethod, none, &r);
    }).join();
    EXPECT_EQ(got, HResult::kWrongThread);
    EXPECT_EQ(Call(c, kDispGetState).ToInt(), 0);
}

// A stand-alone host for the control: it offers the container window to sit in and counts how
// often the control asks for the keyboard.
class Site : public com::ControlSite {
  public:
    explicit Site(win::Hwnd container) : container_(container) {}
    std::uintptr_t ContainerWindow() const override { return container_; }
    void RequestFocus() override { ++focus_requests; }
    int focus_requests = 0;

  private:
    win::Hwnd container_;
};

TEST_F(CaptureEditTest, ASitedControlDrawsItsWindowAndTheWindowCaptureWritesIt) {
    CCaptureEdit& c = Make();
    auto site = std::make_shared<Site>(parent.hwnd());
    // The rectangle is position and size, so the control's window, and the picture captured from
    // it, is 300 by 200.
    const auto sited = c.SetSite(site, {0, 0, 300, 200});
    ASSERT_TRUE(sited) << sited.error().text;
    const win::Hwnd own = static_cast<win::Hwnd>(sited.value());
    EXPECT_EQ(win::GetParent(own), parent.hwnd());
    ui::SkinnedWindow* w = ui::WindowFromHandle(own);
    ASSERT_NE(w, nullptr);
    const QImage shown = drive::Grab(*w);
    EXPECT_TRUE(drive::SaveGrab(*w, here.File("control.png")));
    EXPECT_EQ(shown.size(), QSize(300, 200));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255));
    // Counts dark pixels in a band of 180 by 21 around the centre at (150, 100). More than 40 of
    // the 3780 must be dark, which leaves room for differences between fonts.
    int dark = 0;
    for (int x = 60; x < 240; ++x)
        for (int y = 80; y < 101; ++y) dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 40);  // the text about the centre

    // The file lands in the fixture's `here` folder, which the session is given as its current
    // folder.
    EXPECT_EQ(Text(c, 39, {Variant::I8(static_cast<std::int64_t>(own))}), "");
    QImage written;
    ASSERT_TRUE(gfx::LoadImageFile(here.File("WallPaper2.bmp"), &written));
    EXPECT_EQ(written.size(), QSize(300, 200));
    EXPECT_EQ(written.pixel(10, 10), qRgb(255, 255, 255));
    // Dispatch 39 captures a window to the file but opens no board.
    EXPECT_EQ(c.Session().Board(), nullptr);

    // Another process's window (or none) is not printed.
    std::remove(here.File("WallPaper2.bmp").c_str());
    // The answer is the same empty text as for a success, so the file, removed just before, is
    // what tells that nothing was written.
    EXPECT_EQ(Text(c, 39, {Variant::I8((std::int64_t{1} << 40) | 5)}), "");
    EXPECT_FALSE(std::filesystem::exists(here.File("WallPaper2.bmp")));

    // The pens ask the site for the keyboard first.
    Text(c, kDispDrawPen, {Variant::I4(0)});
    Text(c, 38);
    EXPECT_EQ(site->focus_requests, 2);
    // Taking the site away destroys the control's window, while the control itself lives on and
    // answers the calls below.
    ASSERT_TRUE(c.SetSite(nullptr, {}));
    EXPECT_FALSE(win::IsWindow(own));
    EXPECT_EQ(c.InterfaceSupportsErrorInfo(kCaptureEditIid), HResult::kOk);
    EXPECT_EQ(c.InterfaceSupportsErrorInfo(com::kIidIDispatch), HResult::kFalse);
}

TEST_F(CaptureEditTest, TheDesktopWindowIsAWindowOfThisProgram) {
    CCaptureEdit& c = Make();
    const auto desk = static_cast<win::Hwnd>(Call(c, 40).ToInt64());
    ASSERT_NE(desk, 0u);
    // The handle must belong to the test process and not to some window outside it.
    EXPECT_EQ(win::ProcessOfWindow(desk), static_cast<int>(getpid()));
}

}  // namespace
}  // namespace crest::ink
