#include "lecture/right_bar_logic.h"

#include <glog/logging.h>

#include "comm/classroom_state.h"
#include "comm/message_ids.h"
#include "console/console_owner.h"
#include "console/shell_bindings.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_services.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace win = crest::win;

bool g_bToolBarCollapsed = false;

namespace {

std::string MoreFile(const char* state, const char* frame) {
    return std::string("file='Class/Right2/更多-") + state + frame +
           ".png' source='0,0,48,48' dest='4,0,52,48' ";
}

bool HasUnread(ConsoleOwner& console) {
    auto& classroom = console.Classroom();
    std::lock_guard lock(classroom.question_mutex);
    return static_cast<int>(classroom.m_vecStudentQuestions.size()) > classroom.m_nQuestionsSeen;
}

void ShowWindowTitled(const char* title, bool show) {
    if (const win::Hwnd h = win::FindProcessWindowByTitle(title)) win::ShowWindow(h, show);
}

void NotInBuild(const char* what) {
    LOG(INFO) << "Right tool bar: " << what << " is not part of this build";
}

}  // namespace

MoreImages MoreButtonImages(int frame, bool open) {
    const char* suffix = frame == 1 ? "+15" : frame == 2 ? "-15" : "";
    const std::string hot = MoreFile("经过", suffix);
    return {open ? hot : MoreFile("初始", suffix), hot};
}

int BlinkFrame(int k) {
    if (k >= 17) return 0;
    switch (k % 3) {
        case 0:
            return 1;
        case 2:
            return 2;
        default:
            return 0;
    }
}

Rect MoreFunctionsRect(const std::string& side, const Rect& bar) {
    return {side == "1" ? bar.x + bar.width + 10 : bar.x - 360, bar.y + 100, 350, 350};
}

Rect CollapsedBarRect(const std::string& side, int W, int H) {
    return {side == "1" ? 0 : W - 62, 434 + (H - 498) / 2, 62, 56};
}

RightBarLogic::RightBarLogic(LectureContext& lecture, RightBarView& view)
    : lecture_(lecture), view_(view) {}

std::string RightBarLogic::Side() const {
    return lecture_.Console().Console().login.m_strLayoutSide;
}

void RightBarLogic::Start() {
    view_.SelectPage(0);
    more_open_ = popup_touched_ = click_touched_ = false;
    blink_ticks_ = 0;
    const std::string side = Side();
    const char* hand = side == "1" ? "左" : side == "2" ? "右" : nullptr;
    if (hand == nullptr) return;
    const std::string base = std::string("Class/Right2/") + hand;
    view_.SetImages("PickUpBtn", base + "隐藏-初始.png", base + "隐藏-经过.png");
    view_.SetImages("ExpandBtn", base + "展开-初始.png", base + "展开-经过.png");
}

void RightBarLogic::OnRefresh() {
    if (!HasUnread(lecture_.Console())) {
        view_.StopBlinkTimer();
        view_.ShowControl("MoreMessageLab", false);
        const MoreImages plain = MoreButtonImages(0, false);
        view_.SetImages("MoreBtn", plain.normal, plain.hot);
        more_open_ = false;
        return;
    }
    blink_ticks_ = 0;
    view_.StartBlinkTimer();
    view_.ShowControl("MoreMessageLab", true);
}

void RightBarLogic::OnBlinkTimer() {
    ++blink_ticks_;
    const MoreImages images = MoreButtonImages(BlinkFrame(blink_ticks_), more_open_);
    view_.SetImages("MoreBtn", images.normal, images.hot);
    if (blink_ticks_ >= 50) blink_ticks_ = 0;
}

void RightBarLogic::OpenBlackboard() {
    const bool board_open = win::FindWindowByTitle("EboardWnd") != 0;
    ConsoleOwner& console = lecture_.Console();
    console.Bindings().CallShowEBoardWnd(
        view_.Window(), "eBoard", console.Console().platform.m_folders.PC, console.NetThreadId());
    if (click_touched_ && board_open)
        lecture_.MinimiseToDesktop(2);
    else
        lecture_.LowerToolStrips();
    lecture_.Services().hub->SwitchPremiumRecording(1);
}

void RightBarLogic::ToggleMoreFunctions() {
    if (const win::Hwnd popup = win::FindProcessWindowByTitle("ClassMoreFuncWnd")) {
        const MoreImages plain = MoreButtonImages(0, false);
        view_.SetImages("MoreBtn", plain.normal, plain.hot);
        win::PostMessage(popup, win::kWmClose);
        lecture_.ActivatePresentation();
        more_open_ = false;
        return;
    }
    if (!view_.OpenMoreFunctions(MoreFunctionsRect(Side(), view_.WindowRect()))) return;
    const MoreImages open = MoreButtonImages(0, true);
    view_.SetImages("MoreBtn", open.normal, open.hot);
    more_open_ = true;
}

void RightBarLogic::CollapseToolBar() {
    view_.SelectPage(1);
    view_.Place(CollapsedBarRect(Side(), g_nScreenWidth, g_nScreenHeight));
    for (ToolWindow strip : {ToolWindow::kLogo, ToolWindow::kLowerLeft, ToolWindow::kLowerRight})
        if (const win::Hwnd h = lecture_.ToolWindowHandle(strip)) win::ShowWindow(h, false);
    lecture_.Console().Bindings().CallHideEPenWnd();
    if (win::FindProcessWindowByTitle("RecordWnd") != 0) {
        ShowWindowTitled("RecordWnd", false);
        ShowWindowTitled("RecordShadowWnd", false);
    }
    g_bToolBarCollapsed = true;
}

void RightBarLogic::ExpandToolBar() {
    view_.SelectPage(0);
    view_.Place(RightBarRect(Side(), g_nScreenWidth, g_nScreenHeight));
    for (ToolWindow strip : {ToolWindow::kLogo, ToolWindow::kLowerLeft, ToolWindow::kLowerRight})
        if (const win::Hwnd h = lecture_.ToolWindowHandle(strip)) win::ShowWindow(h, true);
    lecture_.Console().Bindings().CallShowEPenWnd();
    ShowWindowTitled("RecordWnd", true);
    ShowWindowTitled("RecordShadowWnd", true);
    g_bToolBarCollapsed = false;
}

bool RightBarLogic::TakePopupTouched() {
    const bool touched = popup_touched_;
    popup_touched_ = false;
    return touched;
}

bool MoreFuncLogic::BadgeShown() const { return HasUnread(lecture_.Console()); }

std::optional<Point> MoreFuncLogic::OnPressOutside(Point cursor) {
    if (const win::Hwnd bar = lecture_.ToolWindowHandle(ToolWindow::kRightBar))
        win::PostMessage(bar, crest::comm::WM_TOOLBAR_REFRESH_MSG);
    std::optional<Point> move;
    if (bar_ != nullptr && bar_->TakePopupTouched()) {
        const bool right = lecture_.Console().Console().login.m_strLayoutSide == "2";
        move = Point{right ? g_nScreenWidth - 8 : 8, cursor.y};
    }
    lecture_.ActivatePresentation();
    return move;
}

void MoreFuncLogic::OpenStudentQuestions(win::Hwnd dimmer) {
    ConsoleOwner& console = lecture_.Console();
    std::vector<crest::comm::StudentQuestionItem> items;
    {
        auto& classroom = console.Classroom();
        std::lock_guard lock(classroom.question_mutex);
        classroom.m_nQuestionsSeen = static_cast<int>(classroom.m_vecStudentQuestions.size());
        items = classroom.m_vecStudentQuestions;
    }
    if (const win::Hwnd bar = win::FindProcessWindowByTitle("ClassRightMiddleWnd"))
        win::PostMessage(bar, crest::comm::WM_TOOLBAR_REFRESH_MSG);
    console.Bindings().CallStudentQuestion(dimmer != 0 ? dimmer : lecture_.Window(), items);
    lecture_.ActivatePresentation();
}

void MoreFuncLogic::OpenDataShare() { NotInBuild("material sharing from the pop-up"); }

void MoreFuncLogic::OpenRollCall() {
    if (ContentController* screen = lecture_.Screen()) screen->PauseVideo();
    NotInBuild("the roll call from the pop-up");
}

bool MoreFuncLogic::OpenRecordPanel() {
    ConsoleOwner& console = lecture_.Console();
    if (!console.CheckLoggedIn()) return false;
    const ConsoleState& c = console.Console();
    if (c.login.m_user.UserID.empty() && c.login.m_user.UserName.empty()) {
        lecture_.Services().prompts.Tip(lecture_.Window(),
                                        "未获取到您的登录信息，请使用教师或管理员账号登录！");
        return false;
    }
    if (c.course.m_bScheduledLesson) {
        lecture_.Services().prompts.Tip(lecture_.Window(), "正在按照课程表进行课堂录制！");
        return false;
    }
    return true;
}

}  // namespace lectern
