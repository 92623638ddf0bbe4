/*
 * Joins the lecture's logo, right tool bar and more-functions pop-up to the logic behind them. A
 * button on the bar runs one method of the bar's logic and then a common follow-up, and the logic
 * names controls by an enum that is mapped to skin names here. The bar opens the pop-up with the
 * mouse captured and hands it a pointer to its own logic. An entry of the pop-up hides it and
 * posts the bar a refresh before the action runs, and the pop-up closes once the action has
 * returned.
 */
#include "lecture/tool_bar_wnds.h"

#include "comm/message_ids.h"
#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "console/settings_wnds.h"
#include "console/tablet_qrcode_wnd.h"
#include "console/tool_windows.h"
#include "lecture/lecture_context.h"
#include "lecture/record_wnd.h"
#include "platform/ui/cursor.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/shadow_wnd.h"
#include "shell/startup_globals.h"
#include "skin/lectern/ClassLogoWnd.h"
#include "skin/lectern/ClassMoreFuncWnd.h"
#include "skin/lectern/ClassRightMiddleWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;

namespace {

constexpr win::TimerId kBlinkTimer = 1;

// The pen layer owns the lecture's dimmers; the lecture window when there is none.
win::Hwnd PenLayerOr(win::Hwnd fallback) {
    // The title is looked up on each call, so a pen layer that was closed and opened again is
    // found under its new handle.
    const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalCanvas);
    return pen != 0 ? pen : fallback;
}

namespace logo_skin = crest::skin::lectern::ClassLogoWnd;
namespace more_skin = crest::skin::lectern::ClassMoreFuncWnd;
namespace right_bar = crest::skin::lectern::ClassRightMiddleWnd;

// The bar skin's name of each control the logic names (a value left out
// does not build).
const char* SkinName(RightBarControl control) {
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
    switch (control) {
        case RightBarControl::PickUpBtn:
            return right_bar::PickUpBtn.name;
        case RightBarControl::ExpandBtn:
            return right_bar::ExpandBtn.name;
        case RightBarControl::MoreBtn:
            return right_bar::MoreBtn.name;
        case RightBarControl::MoreMessageLab:
            return right_bar::MoreMessageLab.name;
        case RightBarControl::TabletBtn:
            return right_bar::TabletBtn.name;
        case RightBarControl::QuestionBtn:
            return right_bar::QuestionBtn.name;
    }
#pragma GCC diagnostic pop
    // Reached only by a value outside the enumerators, since the switch returns for each of those.
    return "";
}

}  // namespace

// ---- the logo

const ui::BindingTable& CClassLogoWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CClassLogoWnd>("ClassLogoWnd", "lectern");
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassLogoWnd);

void CClassLogoWnd::InitWindow() {
    // Any value but 1 leaves the logo's size and picture as the skin set them.
    if (g_nGroupTeach != 1) return;
    if (ui::Control* logo = FindControl(logo_skin::LogoLayout.name)) {
        logo->SetAttribute("width", "96");
        logo->SetAttribute("height", "53");
        logo->SetAttribute("bkimage", "res='Class/CorvelBrightdesk.png' fade='255'");
    }
}

// ---- the right tool bar

CClassRightMiddleWnd::CClassRightMiddleWnd(LectureContext& lecture)
    : lecture_(lecture), logic_(lecture, *this) {}

const ui::BindingTable& CClassRightMiddleWnd::Table() {
    using W = CClassRightMiddleWnd;
    // The table is built on the first call and shared by all instances, so the handlers capture
    // nothing and receive their window as w.
    static const ui::BindingTable table =
        ToolWindowBindings<W>("ClassRightMiddleWnd", "lectern")
            .Bind(&W::tab_, right_bar::ToolBarTab)
            .OnClick(right_bar::BlackBoardBtn,
                     [](W& w) { w.Click(&RightBarLogic::OpenBlackboard); })
            .OnClick(right_bar::MoreBtn, [](W& w) { w.Click(&RightBarLogic::ToggleMoreFunctions); })
            .OnClick(right_bar::PickUpBtn, [](W& w) { w.Click(&RightBarLogic::CollapseToolBar); })
            .OnClick(right_bar::ExpandBtn, [](W& w) { w.Click(&RightBarLogic::ExpandToolBar); })
            .OnClick(right_bar::BoothBtn, [](W& w) { w.Click(&RightBarLogic::OpenBooth); })
            .OnClick(right_bar::TabletBtn, [](W& w) { w.Click(&RightBarLogic::OpenTabletQRCode); })
            .OnClick(right_bar::QuestionBtn, [](W& w) { w.Click(&RightBarLogic::OpenQuestionWnd); })
            .OnMessage(crest::comm::WM_TOOLBAR_REFRESH_MSG, &W::OnRefresh);
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassRightMiddleWnd);

// Takes a pointer to a logic method so that one path serves the buttons bound above. AfterClick
// runs once the action is done; a button bound straight to the logic would miss it.
void CClassRightMiddleWnd::Click(void (RightBarLogic::*action)()) {
    (logic_.*action)();
    logic_.AfterClick();
}

void CClassRightMiddleWnd::OnTimer(win::TimerId id) {
    if (id == kBlinkTimer) logic_.OnBlinkTimer();
}

void CClassRightMiddleWnd::SelectPage(int page) { tab_->SelectItem(page); }

// Two pictures cover three states, the pushed one reusing the hot one. A control the skin does not
// have is skipped.
void CClassRightMiddleWnd::SetImages(RightBarControl control, const std::string& normal,
                                     const std::string& hot) {
    if (ui::Control* c = FindControl(SkinName(control))) {
        c->SetAttribute("normalimage", normal);
        c->SetAttribute("hotimage", hot);
        c->SetAttribute("pushedimage", hot);
    }
}

// The hot and pushed pictures stay as SetImages or the skin left them.
void CClassRightMiddleWnd::SetNormalImage(RightBarControl control, const std::string& normal) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetAttribute("normalimage", normal);
}

void CClassRightMiddleWnd::EnableControl(RightBarControl control, bool enable) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetEnabled(enable);
}

void CClassRightMiddleWnd::ShowControl(RightBarControl control, bool show) {
    if (ui::Control* c = FindControl(SkinName(control))) c->SetVisible(show);
}

// Ticks about ten times a second and goes on until StopBlinkTimer, which has to name the same
// window and id; OnTimer does not end it.
void CClassRightMiddleWnd::StartBlinkTimer() {
    win::SetTimer(GetHWND(), kBlinkTimer, std::chrono::milliseconds(100));
}

void CClassRightMiddleWnd::StopBlinkTimer() { win::KillTimer(GetHWND(), kBlinkTimer); }

bool CClassRightMiddleWnd::OpenMoreFunctions(const Rect& rect) {
    const win::Hwnd popup =
        OpenToolWindow<CClassMoreFuncWnd>(GetHWND(), rect, true, lecture_, &logic_);
    auto* window = ui::FromHandle<CClassMoreFuncWnd>(popup);
    // Without a window object the caller gets false, and neither the display nor the mouse capture
    // has been touched.
    if (window == nullptr) return false;
    window->ShowWindow(true);
    // The capture sends presses outside the pop-up to its own OnLButtonDown, which closes it.
    // Without it a press elsewhere would leave the pop-up open.
    window->SetCapture();
    return true;
}

bool CClassRightMiddleWnd::OpenTabletQRCode(const Rect& rect) {
    return OpenTabletQRCodeWnd(lecture_.Console(), *this, GetHWND(), rect) != 0;
}

// ---- the more-functions pop-up

const ui::BindingTable& CClassMoreFuncWnd::Table() {
    using W = CClassMoreFuncWnd;
    // The buttons go through Entry, which does the hiding, the refresh and the closing, so the
    // bound methods hold just their own action.
    static const ui::BindingTable table =
        ToolWindowBindings<W>("ClassMoreFuncWnd", "lectern")
            .OnClick(more_skin::StuQuestionBtn, [](W& w) { w.Entry(&W::StudentQuestions); })
            .OnClick(more_skin::DataShareBtn, [](W& w) { w.Entry(&W::DataShare); })
            .OnClick(more_skin::RoomControlBtn, [](W& w) { w.Entry(&W::RoomControl); })
            .OnClick(more_skin::SignalBtn, [](W& w) { w.Entry(&W::SignalSource); })
            .OnClick(more_skin::RecordBtn, [](W& w) { w.Entry(&W::RecordPanel); })
            .OnClick(more_skin::RollCallBtn, [](W& w) { w.Entry(&W::RollCall); })
            .OnMessage(crest::comm::WM_TOOLBAR_REFRESH_MSG, [](W& w) { w.UpdateBadge(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassMoreFuncWnd);

void CClassMoreFuncWnd::UpdateBadge() {
    if (ui::Control* badge = FindControl(more_skin::QuestionNumLab.name))
        badge->SetVisible(logic_.BadgeShown());
}

bool CClassMoreFuncWnd::OnLButtonDown(QPoint pt) {
    const win::Rect r = GetRect();
    // pt is relative to the window, hence the rectangle at 0,0. A press inside returns false and
    // leaves the pop-up open for its buttons.
    if (QRect(0, 0, r.width, r.height).contains(pt)) return false;
    const QPoint at = ui::CursorScreenPos();
    // The logic may answer an outside press with a point; the cursor is moved there before the
    // pop-up closes. Without an answer the cursor stays where it is.
    if (const auto move = logic_.OnPressOutside({at.x(), at.y()}))
        ui::SetCursorPos(QPoint(move->x, move->y));
    Close();
    return true;
}

// The capture is released and the window hidden first, because an action may run a modal window,
// as SignalSource does, which needs the mouse. Close comes last, since the action still uses this
// object's logic and controls.
void CClassMoreFuncWnd::Entry(void (CClassMoreFuncWnd::*action)()) {
    ReleaseCapture();
    ShowWindow(false);
    if (const win::Hwnd bar = win::FindProcessWindowByTitle(crest::titles::kClassRightBar))
        win::PostMessage(bar, crest::comm::WM_TOOLBAR_REFRESH_MSG);
    (this->*action)();
    Close();
}

void CClassMoreFuncWnd::StudentQuestions() {
    // The badge shows in two windows, on the bar and in this pop-up. Both are hidden here at once,
    // without waiting for the posted refresh; a bar that is not found is skipped.
    if (auto* bar = ui::FromHandle<CClassRightMiddleWnd>(
            win::FindProcessWindowByTitle(crest::titles::kClassRightBar)))
        if (ui::Control* badge = bar->FindControl(right_bar::MoreMessageLab.name))
            badge->SetVisible(false);
    if (ui::Control* badge = FindControl(more_skin::QuestionNumLab.name)) badge->SetVisible(false);
    ShowShadowWindow(logic_.Lecture().Window(), crest::titles::kClassShadow);
    // The shadow's handle goes to the logic as it was found, and the shadow is closed as soon as
    // the call returns.
    logic_.OpenStudentQuestions(WaitForShadowWindow(crest::titles::kClassShadow));
    CloseWindowByName(crest::titles::kClassShadow);
}

void CClassMoreFuncWnd::SignalSource() {
    LectureContext& lecture = logic_.Lecture();
    ShowShadowWindow(lecture.Window(), crest::titles::kClassShadow);
    const win::Hwnd dimmer = WaitForShadowWindow(crest::titles::kClassShadow);
    {
        // The inner block destroys the dialog before the shadow is closed and the presentation
        // activated. If no shadow turned up, the lecture window is the parent instead, so the
        // dialog still opens.
        ui::Owned<CSignalSourceWnd> window(lecture.Console());
        if (window.Create(dimmer != 0 ? dimmer : lecture.Window(), kSignalSourceWndTitle, {}) !=
            0) {
            window.CenterWindow();
            window.ShowModal();
        }
    }
    CloseWindowByName(crest::titles::kClassShadow);
    lecture.ActivatePresentation();
}

void CClassMoreFuncWnd::RecordPanel() {
    // The logic can refuse, and then neither an existing panel nor a new one is touched.
    if (!logic_.OpenRecordPanel()) return;
    LectureContext& lecture = logic_.Lecture();
    ConsoleOwner& console = lecture.Console();
    // A panel that still has a window is switched between its compact and full form instead of
    // being opened twice. One whose window is 0 counts as gone, and a new one is made below.
    if (auto* panel = console.RecordWnd(); panel != nullptr && panel->Window() != 0) {
        panel->SetCompact(!panel->IsCompact());
        return;
    }
    // Centres a 570 by 245 panel, with fractions cut off: a 1920 by 1080 screen gives x 675 and y
    // 417.
    const win::Rect rect{static_cast<int>((g_nScreenWidth - 570) * 0.5),
                         static_cast<int>((g_nScreenHeight - 245) * 0.5), 570, 245};
    // The console takes over the new panel, which is how the next call finds it. If opening fails,
    // the console keeps what it had.
    if (auto panel = OpenRecordPanelWindow(lecture, PenLayerOr(lecture.Window()), rect))
        console.SetRecordWnd(std::move(panel));
}

}  // namespace lectern
