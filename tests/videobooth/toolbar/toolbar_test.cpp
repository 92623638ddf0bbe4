// The tool bar and its pop-ups offscreen, against windows of the test that
// stand in for the client window, the frame, the settings window and the
// teacher program's window: what each click tells whom, the zoom range, the
// eraser's clear window and its knob, the expand button and the drop-down.

#include <gtest/gtest.h>

#include <QCursor>
#include <optional>

#include "booth_window_recorder.h"
#include "dorided/booth_messages.h"
#include "dorided/clear_wnd.h"
#include "dorided/combo_box_wnd.h"
#include "dorided/dorided_wnd.h"
#include "dorided/expand_wnd.h"
#include "harness/ui_test.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

using testing::BoothWindowRecorder;

class ToolbarTest : public harness::UiTest {
  protected:
    // The tool bar as the client window places it.
    win::Hwnd OpenToolbar(ui::Owned<DoridedWnd>& bar) {
        const win::Size screen = win::ScreenSize();
        // The bar takes the full width of the screen and its lowest 120 pixels. As its left edge
        // is at 0, x positions inside the bar are also screen positions.
        const win::Hwnd h = bar.Create(
            0, kToolbarTitle, {win::Rect{0, screen.height - 120, screen.width, 120}, true});
        harness::drive::ProcessEvents();
        return h;
    }
    void Click(ui::SkinnedWindow& w, const std::string& name) {
        ASSERT_TRUE(harness::drive::Click(w, name)) << name;
        harness::drive::ProcessEvents();
    }

    void SetUp() override {
        UiTest::SetUp();
        // Made after the base is set up and reset before the base is torn down, so the window
        // lives wholly within the harness's own set-up.
        client_.emplace(kClientTitle);
    }
    void TearDown() override {
        client_.reset();
        UiTest::TearDown();
    }

    std::optional<BoothWindowRecorder> client_;
};

TEST_F(ToolbarTest, EachButtonTellsTheClientWindowItsMessage) {
    ui::Owned<DoridedWnd> bar;
    ASSERT_NE(OpenToolbar(bar), 0u);
    const std::pair<const char*, win::MessageId> rows[] = {
        {"moveBtn", WM_BOOTH_PEN_SELECT},    {"penBtn", WM_BOOTH_PEN_DRAW},
        {"restoreBtn", WM_BOOTH_PEN_RECALL}, {"take_photograph", WM_BOOTH_TAKE_PHOTO},
        {"left", WM_BOOTH_ROTATE_LEFT},      {"right", WM_BOOTH_ROTATE_RIGHT},
        {"setting", WM_BOOTH_SETTINGS},
    };
    for (const auto& [name, id] : rows) {
        SCOPED_TRACE(name);
        // The record is emptied before each click, so the comparison below covers this button
        // alone. It compares the whole list, so a second message would fail the test as much as a
        // missing one.
        client_->Clear();
        Click(bar, name);
        EXPECT_EQ(client_->ids(), std::vector<win::MessageId>{id});
    }
}

TEST_F(ToolbarTest, ZoomRunsFromTwentyToTwoHundredInStepsOfTwenty) {
    ui::Owned<DoridedWnd> bar;
    ASSERT_NE(OpenToolbar(bar), 0u);
    auto* shown = bar.Find<ui::Label>("showSize");
    EXPECT_EQ(shown->GetText(), "100%");
    // Five steps lead from 100 to 200. The sixth click is past the end: it sends no message and
    // leaves the percentage alone, hence 5 messages for 6 clicks.
    for (int i = 0; i < 6; ++i) Click(bar, "add");
    EXPECT_EQ(client_->Count(WM_BOOTH_ZOOM_IN), 5);
    EXPECT_EQ(bar.ZoomPercentValue(), 200);
    EXPECT_EQ(shown->GetText(), "200%");

    bar.SetZoomPercent(100);  // as a switch of the client window does
    client_->Clear();
    // From 100 it takes four steps to reach 20, so the fifth click sends nothing. Without the
    // reset to 100 above, the way down from 200 would take nine.
    for (int i = 0; i < 5; ++i) Click(bar, "reduce");
    EXPECT_EQ(client_->Count(WM_BOOTH_ZOOM_OUT), 4);
    EXPECT_EQ(shown->GetText(), "20%");
}

TEST_F(ToolbarTest, WithoutTheClientWindowZoomLeavesThePercentage) {
    ui::Owned<DoridedWnd> bar;
    ASSERT_NE(OpenToolbar(bar), 0u);
    client_.reset();
    Click(bar, "add");
    Click(bar, "reduce");
    EXPECT_EQ(bar.ZoomPercentValue(), 100);
    EXPECT_EQ(bar.Find<ui::Label>("showSize")->GetText(), "100%");
}

TEST_F(ToolbarTest, EnableButtonsTouchesTheNinePictureButtonsOnly) {
    ui::Owned<DoridedWnd> bar;
    ASSERT_NE(OpenToolbar(bar), 0u);
    const char* nine[] = {"take_photograph", "moveBtn", "penBtn", "eraseBtn", "restoreBtn", "add",
                          "reduce",          "left",    "right"};
    bar.EnableButtons(false);
    for (const char* name : nine) EXPECT_FALSE(bar.FindControl(name)->IsEnabled()) << name;
    EXPECT_TRUE(bar.FindControl("setting")->IsEnabled());
    EXPECT_TRUE(bar.FindControl("closeBtn")->IsEnabled());
    // The photo button can be switched by itself: it comes back while moveBtn, disabled in the
    // same call before, stays off.
    bar.EnablePhotoButton(true);
    EXPECT_TRUE(bar.FindControl("take_photograph")->IsEnabled());
    EXPECT_FALSE(bar.FindControl("moveBtn")->IsEnabled());
    Click(bar, "penBtn");  // a disabled button tells nobody
    EXPECT_TRUE(client_->all().empty());
}

TEST_F(ToolbarTest, TheCloseButtonClosesTheFrameAndTellsTheTeacherInTheHandOffFormOnly) {
    BoothWindowRecorder frame(kFrameTitle);
    BoothWindowRecorder teacher("TeacherWnd");
    // The window handle travels on the command line as decimal text, so the bar has to parse it
    // back into a number.
    const std::string handle = std::to_string(teacher.hwnd());
    const std::vector<std::vector<std::string>> forms = {
        {handle, "/home/t/课堂 照片"},  // the hand-off: two arguments
        {handle},
        {handle, "/home/t/a", "b"},
        {"TeacherWnd", "/home/t"},  // no number: no window to tell
    };
    // Each form gets a new bar, while the two recorders serve all rounds: they keep a WM_CLOSE
    // without being destroyed by it. The frame is closed in every form, but the teacher's window
    // hears of it only in the first.
    for (std::size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        frame.Clear();
        teacher.Clear();
        ui::Owned<DoridedWnd> bar(BoothCommandLine(forms[i]));
        ASSERT_NE(OpenToolbar(bar), 0u);
        Click(bar, "closeBtn");
        EXPECT_EQ(frame.ids(), std::vector<win::MessageId>{win::kWmClose});
        EXPECT_EQ(teacher.Count(WM_BOOTH_CLOSED_MSG), i == 0 ? 1 : 0);
    }
}

// The first click on the eraser selects it; a click on the eraser already
// selected opens the clear window above it, and the eraser message follows
// once that window has closed.
TEST_F(ToolbarTest, TheEraserOpensTheClearWindowOnlyWhenSelected) {
    ui::Owned<DoridedWnd> bar;
    ASSERT_NE(OpenToolbar(bar), 0u);
    Click(bar, "eraseBtn");
    EXPECT_EQ(client_->ids(), std::vector<win::MessageId>{WM_BOOTH_PEN_ERASER});
    EXPECT_EQ(harness::FindShown<ClearWnd>(kClearTitle), nullptr);

    // Dropped so that the message from the first click is not taken for the one that has to follow
    // the clear window.
    client_->Clear();
    const QRect eraser = bar.FindControl("eraseBtn")->GetPos();
    win::Rect shown;
    bool topmost = false;
    std::vector<win::MessageId> meanwhile;
    // Registered before the click that opens the window, so the callback can measure it and close
    // it while it stands.
    harness::WhenShown<ClearWnd>(kClearTitle, [&](ClearWnd& w) {
        shown = w.GetRect();
        topmost = w.IsTopmost();
        // Pending events are processed before the ids are taken, so a message sent too early would
        // show up in meanwhile.
        harness::drive::ProcessEvents();
        meanwhile = client_->ids();
        w.OnKillFocus();  // a click elsewhere
    });
    Click(bar, "eraseBtn");
    // The window starts 58 pixels left of the eraser, with its top at the bar's top edge, 120
    // pixels above the bottom of the screen.
    EXPECT_EQ(shown, (win::Rect{eraser.left() - 58, win::ScreenSize().height - 120, 170, 55}));
    EXPECT_TRUE(topmost);
    EXPECT_TRUE(meanwhile.empty());
    EXPECT_EQ(client_->ids(), std::vector<win::MessageId>{WM_BOOTH_PEN_ERASER});
}

class ClearWindowTest : public ToolbarTest {
  protected:
    // Runs the clear window modally; `drag` acts on it while it stands.
    int RunClear(const std::function<void(ClearWnd&)>& drag) {
        // The callback has to be in place first, because ShowModal returns only when the window
        // has closed. The callback therefore has to bring about that end, by a full drag or by a
        // loss of focus.
        harness::WhenShown<ClearWnd>(kClearTitle, drag);
        ui::CreateSpec spec{.owner = 0, .title = kClearTitle};
        spec.options.rect = {100, 500, 170, 55};
        return ui::ShowModal<ClearWnd>(spec);
    }
    static int KnobLeft(ClearWnd& w) { return w.FindControl("clear")->GetPos().left(); }
};

// The knob rests at 18 and the drag counts from the press. A move of 101 puts it at 119 and the
// release sends it back to 18; a move of 102 reaches the end at 120 and clears at once. The result
// 1 tells the caller that the drag was completed.
TEST_F(ClearWindowTest, ADragShortOfTheEndSpringsBackAndOneToItClearsBeforeTheRelease) {
    std::vector<int> knob;
    bool clearedBeforeRelease = false;
    const int result = RunClear([&](ClearWnd& w) {
        const QPoint press(30, 25);  // on the knob at its rest
        knob.push_back(KnobLeft(w));
        w.InputMouse(ui::ControlEvent::kMouseDown, press);
        w.InputMouse(ui::ControlEvent::kMouseMove, press + QPoint(101, 0));
        harness::drive::ProcessEvents();
        knob.push_back(KnobLeft(w));
        w.InputMouse(ui::ControlEvent::kMouseUp, press + QPoint(101, 0));
        harness::drive::ProcessEvents();
        knob.push_back(KnobLeft(w));
        EXPECT_EQ(client_->Count(WM_BOOTH_PEN_CLEAR), 0);

        // Dragged back past its rest, the knob waits there.
        w.InputMouse(ui::ControlEvent::kMouseDown, press);
        // A move of -40 would put the knob at -22, but it is held at its rest of 18. The button
        // stays down, so the next move belongs to the same drag.
        w.InputMouse(ui::ControlEvent::kMouseMove, press + QPoint(-40, 0));
        harness::drive::ProcessEvents();
        knob.push_back(KnobLeft(w));
        w.InputMouse(ui::ControlEvent::kMouseMove, press + QPoint(102, 0));
        harness::drive::ProcessEvents();
        // Noted before any mouse-up is sent, which proves that reaching the end is enough.
        clearedBeforeRelease = client_->Count(WM_BOOTH_PEN_CLEAR) == 1;
    });
    EXPECT_EQ(knob, (std::vector<int>{18, 119, 18, 18}));
    EXPECT_TRUE(clearedBeforeRelease);
    EXPECT_EQ(result, 1);
}

TEST_F(ClearWindowTest, APressBesideTheKnobDragsNothing) {
    const int result = RunClear([&](ClearWnd& w) {
        // The press at 120 misses the knob at its rest. If it did take hold, the move of 48 pixels
        // would leave the knob at 66 instead of 18.
        w.InputMouse(ui::ControlEvent::kMouseDown, QPoint(120, 25));
        w.InputMouse(ui::ControlEvent::kMouseMove, QPoint(168, 25));
        harness::drive::ProcessEvents();
        EXPECT_EQ(KnobLeft(w), 18);
        w.InputMouse(ui::ControlEvent::kMouseUp, QPoint(168, 25));
        // Nothing was cleared, so the window is still open and needs the loss of focus to end the
        // modal run. Its result must then differ from 1.
        w.OnKillFocus();
    });
    EXPECT_EQ(client_->Count(WM_BOOTH_PEN_CLEAR), 0);
    EXPECT_NE(result, 1);
}

TEST_F(ToolbarTest, TheExpandButtonOpensThePhotoListAndEndsADragOnce) {
    ui::Owned<ExpandWnd> expand;
    ASSERT_NE(expand.Create(0, kExpandTitle, {win::Rect{1896, 484, 24, 62}, true}), 0u);
    harness::drive::ProcessEvents();
    // Three moves yield a single WM_BOOTH_DRAG_END: the first comes before arming, the second
    // reports and disarms, and the third finds the button disarmed again.
    expand.InputMouse(ui::ControlEvent::kMouseMove, QPoint(12, 30));  // not armed
    expand.SetArmed(true);
    expand.InputMouse(ui::ControlEvent::kMouseMove, QPoint(12, 31));
    expand.InputMouse(ui::ControlEvent::kMouseMove, QPoint(12, 32));
    EXPECT_FALSE(expand.IsArmed());
    Click(expand, "ExpandBtn");
    EXPECT_EQ(client_->ids(),
              (std::vector<win::MessageId>{WM_BOOTH_DRAG_END, WM_BOOTH_SHOW_PHOTO_LIST}));
    EXPECT_FALSE(expand.IsVisible());
}

class ComboTest : public ToolbarTest {
  protected:
    // Opens the drop-down without an owning wrapper and returns a pointer that is good only while
    // the window stands. Tests that close it keep the handle to ask about it later.
    ComboxWnd* OpenCombo(std::vector<std::string> entries, ComboKind kind) {
        ui::CreateSpec spec{.owner = 0, .title = kComboTitle};
        spec.options.rect = {1610, 916, 165, 84};
        spec.options.visible = true;
        const win::Hwnd h = ui::Open<ComboxWnd>(spec, std::move(entries), kind);
        harness::drive::ProcessEvents();
        return ui::FromHandle<ComboxWnd>(h);
    }
    // Takes the notice that the list has closed, which goes to the settings window, while the
    // choice itself goes to the client window.
    BoothWindowRecorder settings_{kSettingsTitle};
};

TEST_F(ComboTest, ThreeSizesMakeThreeTwentyPixelRowsAndAChoiceGoesWithItsTextAndPlace) {
    ComboxWnd* combo = OpenCombo({"640*480", "1280*720", "1920*1080"}, ComboKind::kRatio);
    ASSERT_NE(combo, nullptr);
    auto* list = combo->Find<ui::List>("ListWnd");
    ASSERT_EQ(list->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetRow(i)->GetPos().height(), 20);
        // The tag holds the row's place in the list, counted from 0, which is what the chosen
        // entry reports as its position.
        EXPECT_EQ(list->GetRow(i)->GetTag(), static_cast<std::uintptr_t>(i));
    }
    EXPECT_EQ(list->GetRow(1)->GetText(), "1280*720");
    // Read before the click, since the choice closes the window and combo must not be used after
    // that.
    const win::Hwnd hwnd = combo->GetHWND();
    harness::drive::ClickAt(*combo, list->GetRow(1)->GetPos().center());
    harness::drive::ProcessEvents();
    // An assertion that stops the test, because the lines below index the first entry.
    ASSERT_EQ(client_->ids(), std::vector<win::MessageId>{WM_BOOTH_RATIO_CHOSEN});
    EXPECT_EQ(client_->all()[0].text, "1280*720");
    EXPECT_EQ(client_->all()[0].position, 1);
    EXPECT_FALSE(win::IsWindow(hwnd));
    // Going, it told the settings window that its list closed.
    EXPECT_EQ(settings_.ids(), std::vector<win::MessageId>{WM_BOOTH_RATIO_LIST_CLOSED});
}

TEST_F(ComboTest, LosingTheFocusTellsTheSettingsWindowWhereThePointerWasAndCloses) {
    ComboxWnd* combo = OpenCombo({"Doc Camera", "Doc Camera"}, ComboKind::kDevice);
    ASSERT_NE(combo, nullptr);
    const win::Hwnd hwnd = combo->GetHWND();
    combo->OnKillFocus();
    harness::drive::ProcessEvents();
    ASSERT_EQ(settings_.ids(), std::vector<win::MessageId>{WM_BOOTH_DEVICE_LIST_CLOSED});
    EXPECT_TRUE(settings_.all()[0].hasPoint);
    // The pointer's place comes along in screen coordinates, so it can be compared directly with
    // the cursor's.
    EXPECT_EQ(QPoint(settings_.all()[0].x, settings_.all()[0].y), QCursor::pos());
    EXPECT_FALSE(win::IsWindow(hwnd));
    // Closing without a choice leaves the client window uninformed.
    EXPECT_TRUE(client_->all().empty());
}

TEST_F(ComboTest, AClickOnTheRowAlreadySelectedClosesTheListWithoutAChoice) {
    ComboxWnd* combo = OpenCombo({"640*480", "1280*720"}, ComboKind::kRatio);
    ASSERT_NE(combo, nullptr);
    auto* list = combo->Find<ui::List>("ListWnd");
    ASSERT_TRUE(list->SelectItem(0, false));
    const win::Hwnd hwnd = combo->GetHWND();
    // No selection change, so only the row's item click can close the list.
    harness::drive::ClickAt(*combo, list->GetRow(0)->GetPos().center());
    harness::drive::ProcessEvents();
    EXPECT_TRUE(client_->ids().empty());
    EXPECT_FALSE(win::IsWindow(hwnd));
}

// Both entries have the same text, so only position 1 tells the second camera from the first.
TEST_F(ComboTest, TheSecondOfTwoCamerasOfOneNameIsChosenByItsPlace) {
    ComboxWnd* combo = OpenCombo({"Doc Camera", "Doc Camera"}, ComboKind::kDevice);
    ASSERT_NE(combo, nullptr);
    harness::drive::ClickAt(*combo, combo->Find<ui::List>("ListWnd")->GetRow(1)->GetPos().center());
    harness::drive::ProcessEvents();
    ASSERT_EQ(client_->ids(), std::vector<win::MessageId>{WM_BOOTH_DEVICE_CHOSEN});
    EXPECT_EQ(client_->all()[0].text, "Doc Camera");
    EXPECT_EQ(client_->all()[0].position, 1);
}

}  // namespace
}  // namespace crest::booth
