// The notice boxes, the screen mask and the generic prompt export, offscreen.
#include <QImage>

#include "board_fixture.h"
#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/fail_wnd.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/prompt_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "platform/ui/window_owner.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;
using crest::harness::drive::Click;
using crest::harness::drive::PostMouse;

// Grabs go to TMPDIR, or to /tmp when it is unset; the same name overwrites the previous picture.
std::string GrabFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr ? tmp : "/tmp") + "/" + name;
}

class NoticeWindows : public BoardTest {};

TEST_F(NoticeWindows, GenericPromptIsTrueOnlyForTheConfirmButton) {
    // Each pass opens a fresh prompt and ends it with another button. The std::string element type
    // matters: the == tests below compare text, where two const char pointers would compare
    // addresses.
    for (const std::string button : {"comfirmBtn", "cancelBtn", "closeBtn"}) {
        win::Rect rect;
        bool topmost = false;
        // Set up before the call, because GenericPromptWnd returns only once a button has closed
        // the box. The callback runs meanwhile, so it may write to this pass's locals by
        // reference, and they are read after the call.
        WhenShown<ui::SkinnedWindow>("GenericPromptWnd", [&](ui::SkinnedWindow& w) {
            rect = w.GetRect();
            topmost = w.IsTopmost();
            if (button == "comfirmBtn") {
                EXPECT_TRUE(drive::SaveGrab(w, GrabFile("generic_prompt.png")));
            }
            EXPECT_TRUE(Click(w, button));
        });
        const bool confirmed = GenericPromptWnd(0, "确定要下课吗？", 5, "确定", "取消", 1);
        // Cancel and close both give false, so a caller cannot tell them apart.
        EXPECT_EQ(confirmed, button == "comfirmBtn") << button;
        // Topmost at ((1280 - 426) / 2, (800 - 266) / 2), 416 x 216.
        EXPECT_EQ(rect, (win::Rect{427, 267, 416, 216})) << button;
        EXPECT_TRUE(topmost) << button;
    }
}

TEST_F(NoticeWindows, AFailureNoticeCutsALongNameAndShowsItWholeAsTooltip) {
    const std::string name = "二〇二四年春季学期八年级第三次月考各班成绩汇总与分析（定稿）.xlsx";
    StandInWindow owner("Owner");
    // Stays false unless the callback gets as far as its click, so a callback that stopped at the
    // ASSERT cannot pass unnoticed.
    bool checked = false;
    WhenShown<FailWnd>("FailWnd", [&](FailWnd& w) {
        auto* content = w.Find<ui::Label>("content");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetText(), name);
        EXPECT_EQ(content->GetToolTip(), name);
        EXPECT_TRUE(content->EndEllipsis());
        EXPECT_GT(content->MeasureText(name), content->GetPos().width());  // so it is cut
        // Centred by its own size: (1280 - 416) / 2 = 432 and (800 - 216) / 2 = 292. The generic
        // prompt has the same size but sits 5 and 25 pixels further left and up.
        EXPECT_EQ(w.GetRect(), (win::Rect{432, 292, 416, 216}));
        EXPECT_TRUE(w.IsTopmost());
        EXPECT_EQ(win::GetOwner(w.GetHWND()), owner.hwnd());
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("fail_notice.png")));
        drive::PressKey(w, Qt::Key_Escape);  // keys do not end it
        Pump();
        EXPECT_TRUE(w.IsVisible());
        checked = Click(w, "close");
    });
    ShowFailNotice(owner.hwnd(), name);
    EXPECT_TRUE(checked);
}

TEST_F(NoticeWindows, MasksDimOrBlockAndTheirClicksSteerThePreview) {
    // OpenMask returns at once with a handle, unlike the boxes, so both masks stand together and
    // the test must end them itself.
    const win::Hwnd dimming = OpenMask(Module(), 0, kMaskDimming);
    const win::Hwnd barrier = OpenMask(Module(), 0, kMaskBarrier);
    auto* dim = ui::FromHandle<MaskWnd>(dimming);
    auto* bar = ui::FromHandle<MaskWnd>(barrier);
    ASSERT_TRUE(dim != nullptr && bar != nullptr);
    EXPECT_EQ(dim->GetRect(), (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    for (auto [mask, alpha] : {std::pair{dim, 60}, std::pair{bar, 1}}) {
        EXPECT_EQ(mask->GetLayeredAlpha(), alpha);
        // The opacity must also show in the rendered pixel; one step of tolerance allows for
        // rounding.
        EXPECT_NEAR(qAlpha(drive::Grab(*mask).pixel(10, 10)), alpha, 1);
    }
    // Even the barrier of opacity 1 takes a click: nothing passes to what is below.
    EXPECT_EQ(drive::ClickScreen({640, 400}), bar);
    bar->Destroy();
    Pump();

    // Created only now, so the click on the barrier above is not among its commands. The masks
    // were opened without its handle and still reach it.
    StandInWindow preview("PreviewWnd");

    // Press 5, double click 4 on a full-width mask, right press 6.
    EXPECT_TRUE(PostMouse(dimming, ui::MouseAction::kDown, ui::MouseButton::kLeft, {20, 20}));
    // Only the double click itself is posted, with no press of its own, so 5 appears once in the
    // list below.
    EXPECT_TRUE(
        PostMouse(dimming, ui::MouseAction::kDoubleClick, ui::MouseButton::kLeft, {20, 20}));
    EXPECT_TRUE(PostMouse(dimming, ui::MouseAction::kDown, ui::MouseButton::kRight, {20, 20}));
    Pump();
    using Commands = std::vector<std::pair<win::Wparam, win::Lparam>>;
    EXPECT_EQ(preview.commands(), (Commands{{0, 5}, {0, 4}, {0, 6}}));

    // A narrower mask's double click gives 3.
    win::MoveWindow(dimming, {0, 0, kScreenWidth - 200, kScreenHeight});
    EXPECT_TRUE(
        PostMouse(dimming, ui::MouseAction::kDoubleClick, ui::MouseButton::kLeft, {20, 20}));
    Pump();
    // The list keeps the three earlier commands, so only the newest entry is compared.
    EXPECT_EQ(preview.commands().back(), (std::pair<win::Wparam, win::Lparam>{0, 3}));
    dim->Destroy();
}

TEST_F(NoticeWindows, ABoxClosesOnlyTheMaskItWasGiven) {
    const win::Hwnd own = OpenMask(Module(), 0, kMaskBarrier);
    // The newer: a title search finds it first.
    const win::Hwnd other = OpenMask(Module(), 0, kMaskBarrier);
    WhenShown<AskWnd>("AskWnd", [](AskWnd& w) { EXPECT_TRUE(Click(w, "close")); });
    // The mask is given twice: first as the owner of the box, then as the mask to close with it.
    // Dismissing the box returns 0 and still closes the mask.
    EXPECT_EQ(AskQuestion(own, "是否取消共享？", own), 0);
    Pump();
    EXPECT_FALSE(win::IsWindow(own));
    EXPECT_TRUE(win::IsWindow(other));

    // The page-limit notice stands on its mask, owned by it; "知道了" ends both.
    const win::Hwnd pageMask = OpenMask(Module(), 0, kMaskBarrier);
    WhenShown<PromptWnd>("PromptWnd", [](PromptWnd& w) {
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("page_limit_prompt.png")));
        EXPECT_TRUE(Click(w, "close"));
    });
    EXPECT_EQ(ui::ShowModal<PromptWnd>({pageMask, "PromptWnd", {}}, pageMask), 0);
    Pump();
    EXPECT_FALSE(win::IsWindow(pageMask));
    EXPECT_TRUE(win::IsWindow(other));

    // A box given no mask closes none.
    WhenShown<AskWnd>("AskWnd", [](AskWnd& w) { EXPECT_TRUE(Click(w, "comfirm")); });
    // Without the third argument the box has no mask to close, and confirming returns 1.
    EXPECT_EQ(AskQuestion(0, "是否清空资料？"), 1);
    Pump();
    EXPECT_TRUE(win::IsWindow(other));
    // No box was given this mask, so the test removes it.
    win::DestroyWindow(other);
}

TEST_F(NoticeWindows, AConfirmTellsOnlyTheWindowThatAsked) {
    // Both windows are open throughout, so a command sent to the wrong one would be recorded
    // there.
    StandInWindow share("MaterialShareWnd");
    StandInWindow picker("LocalComputerWnd");
    // A picker's question: the sharing window hears nothing of it.
    WhenShown<AskWnd>("AskWnd", [&](AskWnd& w) {
        EXPECT_EQ(w.Find<ui::Label>("content")->GetText(), "是否清空资料？");
        EXPECT_EQ(win::GetOwner(w.GetHWND()), picker.hwnd());
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("ask.png")));
        drive::PressKey(w, Qt::Key_Return);  // keys do not answer it
        Pump();
        EXPECT_TRUE(w.IsVisible());
        EXPECT_TRUE(Click(w, "comfirm"));
    });
    // With no fourth argument the answer comes back only as the return value.
    EXPECT_EQ(AskQuestion(picker.hwnd(), "是否清空资料？"), 1);
    Pump();
    EXPECT_TRUE(share.commands().empty());

    // The sharing window's own question: its confirm reaches it, a dismissal does not.
    for (auto [button, result] : {std::pair{"comfirm", 1}, std::pair{"close", 0}}) {
        // The init capture copies the name, since a structured binding cannot be captured directly
        // before C++20.
        WhenShown<AskWnd>("AskWnd",
                          [button = button](AskWnd& w) { EXPECT_TRUE(Click(w, button)); });
        // The fourth argument names the window to tell, apart from the owner; the 0 before it
        // means no mask.
        EXPECT_EQ(AskQuestion(share.hwnd(), "是否取消共享？", 0, share.hwnd()), result);
    }
    Pump();
    using Commands = std::vector<std::pair<win::Wparam, win::Lparam>>;
    // Two questions but one command: the confirm sent {0, 0}, and the dismissal would have added a
    // second entry.
    EXPECT_EQ(share.commands(), (Commands{{0, 0}}));
    EXPECT_TRUE(picker.commands().empty());
}

}  // namespace
}  // namespace deskpanel::testing
