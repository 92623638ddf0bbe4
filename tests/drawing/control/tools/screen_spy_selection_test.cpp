// The region being chosen on the frozen screen: dragging it out, its label,
// buttons and handles, moving and resizing it, and how Escape, the right
// button and double clicks end or discard it.

#include <gtest/gtest.h>

#include "drawing/control/tools/screen_spy_selection.h"

namespace crest::ink {
namespace {

// Calls the mouse and cancel handlers of ScreenSpySelection directly, without a window, and checks
// the returned action, the selection and the rectangles placed around it. Layout derives the
// label, button and handle rectangles from the selection. The tests therefore call it after a
// change, before they check those rectangles or press on them.
constexpr int kW = 1920, kH = 1080;

// Moves through the midpoint before the end point. The release's action is returned; those of the
// press and moves are dropped.
SpyAction Drag(ScreenSpySelection& s, QPoint from, QPoint to) {
    s.OnLButtonDown(from);
    s.OnMouseMove((from + to) / 2);
    s.OnMouseMove(to);
    return s.OnLButtonUp(to).action;
}

// The release point becomes the right and bottom edge, and Layout has already run on the returned
// object.
ScreenSpySelection Selected(Rect r) {
    ScreenSpySelection s(kW, kH);
    Drag(s, {r.left, r.top}, {r.right, r.bottom});
    s.Layout();
    return s;
}

TEST(ScreenSpySelection, ABackwardDragIsNormalisedAndLabelled) {
    ScreenSpySelection s(kW, kH);
    EXPECT_EQ(Drag(s, {500, 400}, {300, 200}), SpyAction::kRepaint);
    EXPECT_TRUE(s.m_bHasSel);
    // The drag ran up and to the left, so its end point supplies the left and top edges.
    EXPECT_EQ(s.m_rcSel, (Rect{300, 200, 500, 400}));
    EXPECT_EQ(s.LabelText(), " 起始位置:  300. 200  区域大小:  200 *  200");
    s.Layout();
    // The label is 266 by 22, starts 2 px right of the selection and ends 2 px above it.
    EXPECT_EQ(s.m_rcLabel, (Rect{302, 176, 568, 198}));
    EXPECT_EQ(s.m_rcOk, (Rect{398, 402, 449, 428}));
    EXPECT_EQ(s.m_rcCancel, (Rect{449, 402, 500, 428}));
    EXPECT_EQ(s.m_rcHandle[0], (Rect{298, 198, 303, 203}));
    // Handles are 5 px squares. This one is centred on the selection's last pixel (499, 399), not
    // on the edge value (500, 400).
    EXPECT_EQ(s.m_rcHandle[7], (Rect{497, 397, 502, 402}));
}

TEST(ScreenSpySelection, LabelAndButtonsStayOnTheScreen) {
    struct Case {
        const char* what;
        Rect sel;
        Rect label;
        Rect ok;
    } cases[] = {
        {"top of 10: label inside", {100, 10, 300, 200}, {102, 12, 368, 34}, {198, 202, 249, 228}},
        {"near the right edge",
         {1800, 300, 1900, 400},
         {1654, 276, 1920, 298},
         {1798, 402, 1849, 428}},
        {"ending 10 above the bottom",
         {600, 800, 900, 1070},
         {602, 776, 868, 798},
         {798, 1052, 849, 1078}},
    };
    // The usual places would leave the 1920 by 1080 screen: a label top of 10 - 24 = -14, a label
    // right end of 1802 + 266 = 2068, and a button bottom of 1070 + 28 = 1098.
    for (const auto& c : cases) {
        const ScreenSpySelection s = Selected(c.sel);
        EXPECT_EQ(s.m_rcLabel, c.label) << c.what;
        EXPECT_EQ(s.m_rcOk, c.ok) << c.what;
        EXPECT_EQ(s.m_rcCancel.left, c.ok.right) << c.what;
        EXPECT_EQ(s.m_rcCancel.right, c.sel.right) << c.what;
        EXPECT_EQ(s.m_rcCancel.top, c.ok.top) << c.what;
    }
}

TEST(ScreenSpySelection, MovesKeepTheSizeAtEveryEdge) {
    ScreenSpySelection s = Selected({1700, 100, 1900, 300});
    EXPECT_EQ(Drag(s, {1800, 200}, {1950, 150}), SpyAction::kRepaint);
    // A shift of +150 would put the right edge at 2050, so the move stops at 1920 with the width
    // still 200.
    EXPECT_EQ(s.m_rcSel, (Rect{1720, 50, 1920, 250}));
    s.Layout();
    Drag(s, {1800, 150}, {-400, -400});
    EXPECT_EQ(s.m_rcSel, (Rect{0, 0, 200, 200}));
}

TEST(ScreenSpySelection, HandlesResizeAndANullSizeRemovesTheSelection) {
    ScreenSpySelection s = Selected({300, 200, 500, 400});
    // Bottom-right handle, with its cursor.
    const SpyResult down = s.OnLButtonDown({499, 399});
    // The drag handle counts from 1, so 8 stands for m_rcHandle[7].
    EXPECT_EQ(s.m_nDragHandle, 8);
    EXPECT_TRUE(down.setCursor);
    EXPECT_EQ(down.cursor, SpyCursor::kSizeNwse);
    s.OnMouseMove({549, 449});
    s.OnLButtonUp({549, 449});
    EXPECT_EQ(s.m_rcSel, (Rect{300, 200, 550, 450}));
    // The left edge dragged past the right edge swaps them.
    s.Layout();
    s.OnLButtonDown({298, 325});
    EXPECT_EQ(s.m_nDragHandle, 4);
    s.OnMouseMove({700, 325});
    s.OnLButtonUp({700, 325});
    // The edge moves by the pointer's distance: 300 + (700 - 298) = 702. That is past the right
    // edge at 550, so the two trade places.
    EXPECT_EQ(s.m_rcSel, (Rect{550, 200, 702, 450}));
    // The top edge dragged onto the bottom one.
    s.Layout();
    // The middle of 550 and 702 is 626. Moving down by 250 brings the top to 450, the bottom edge,
    // and leaves no height.
    s.OnLButtonDown({626, 198});
    EXPECT_EQ(s.m_nDragHandle, 2);
    s.OnMouseMove({626, 448});
    s.OnLButtonUp({626, 448});
    EXPECT_FALSE(s.m_bHasSel);
}

TEST(ScreenSpySelection, ButtonsDoubleClicksAndTheRightButton) {
    {
        ScreenSpySelection s = Selected({300, 200, 500, 400});
        EXPECT_EQ(s.OnMouseMove({420, 410}).action, SpyAction::kRepaint);
        EXPECT_EQ(s.m_nHover, ScreenSpySelection::kHoverOk);
        EXPECT_EQ(s.OnLButtonDown({420, 410}).action, SpyAction::kCaptureOk);
    }
    {
        ScreenSpySelection s = Selected({300, 200, 500, 400});
        // The Cancel button spans x 449 to 500, right beside OK.
        EXPECT_EQ(s.OnLButtonDown({470, 410}).action, SpyAction::kCancel);
    }
    {
        ScreenSpySelection s = Selected({300, 200, 500, 400});
        EXPECT_EQ(s.OnLButtonDblClk({400, 300}).action, SpyAction::kCaptureOk);
        // A double click outside discards the selection; the right button then cancels.
        EXPECT_EQ(s.OnLButtonDblClk({10, 10}).action, SpyAction::kRepaint);
        EXPECT_FALSE(s.m_bHasSel);
        EXPECT_EQ(s.m_rcSel, Rect{});
        EXPECT_EQ(s.OnRButtonDown({10, 10}).action, SpyAction::kCancel);
    }
}

TEST(ScreenSpySelection, EscapeDiscardsThenCancels) {
    ScreenSpySelection s = Selected({300, 200, 500, 400});
    EXPECT_EQ(s.OnCancel().action, SpyAction::kRepaint);
    EXPECT_FALSE(s.m_bHasSel);
    // With no selection left to discard, the second call cancels.
    EXPECT_EQ(s.OnCancel().action, SpyAction::kCancel);
}

TEST(ScreenSpySelection, AClickLeavesNoSelectionButARightClickOnlyResets) {
    ScreenSpySelection s(kW, kH);
    s.OnLButtonDown({700, 500});
    s.OnLButtonUp({700, 500});
    EXPECT_FALSE(s.m_bHasSel);
    // A press and release on one spot selects nothing, yet the selecting state stays on. The first
    // right click therefore resets it and the second one cancels.
    EXPECT_TRUE(s.m_bSelecting);
    EXPECT_EQ(s.OnRButtonDown({700, 500}).action, SpyAction::kRepaint);
    EXPECT_FALSE(s.m_bSelecting);
    EXPECT_EQ(s.OnRButtonDown({700, 500}).action, SpyAction::kCancel);
}

}  // namespace
}  // namespace crest::ink
