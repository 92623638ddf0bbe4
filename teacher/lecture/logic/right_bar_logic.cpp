#include "lecture/right_bar_logic.h"

#include <glog/logging.h>

#include "comm/classroom_state.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "common/titles/window_titles.h"
#include "console/cast_windows.h"
#include "console/console_messages.h"
#include "console/console_owner.h"
#include "console/shell_bindings.h"
#include "console/tablet_pairing_logic.h"
#include "console/tool_area.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_reporter.h"
#include "lecture/lecture_services.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "webservices/basic_server.h"

namespace lectern {

namespace win = crest::win;

bool g_bToolBarCollapsed = false;

namespace {

std::string MoreFile(const char* state, const char* frame) {
    return std::string("file='Class/Right2/更多-") + state + frame +
           ".png' source='0,0,48,48' dest='4,0,52,48' ";
}

bool HasUnread(ConsoleOwner& console) { return console.Classroom().HasUnreadQuestions(); }

void ShowWindowTitled(const char* title, bool show) {
    if (const win::Hwnd h = win::FindProcessWindowByTitle(title)) win::ShowWindow(h, show);
}

// The question window's class, lesson and students.
QuestionClass CurrentQuestionClass(ConsoleOwner& console) {
    crest::comm::CourseFields course;
    {
        std::lock_guard lock(console.Classroom().course_mutex);
        course = console.Classroom().course;
    }
    return {{course.m_strClassID, course.m_strClassName, course.m_strCourseNo,
             course.m_strCourseName, course.m_strSubjectID, course.m_strSubjectName}};
}

QuestionLesson CurrentQuestionLesson(const ConsoleState& state) {
    const TodayScheduleInfo& today = state.course.m_todaySchedule;
    return {today.ScheduleID, today.ClassHourNO, today.ClassHourName};
}

std::vector<QuestionStudent> QuestionStudents(ConsoleOwner& console) {
    std::vector<QuestionStudent> students;
    for (const crest::comm::ClassStudent& s : console.Classroom().StudentList())
        students.push_back({s.address, s.student_id, s.student_name});
    return students;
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

Rect TabletQRCodeRect(const std::string& side, const Rect& bar) {
    return {side == "1" ? bar.x + bar.width + 10 : bar.x - 335, bar.y + 50, 325, 314};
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
    view_.SetImages(RightBarControl::PickUpBtn, base + "隐藏-初始.png", base + "隐藏-经过.png");
    view_.SetImages(RightBarControl::ExpandBtn, base + "展开-初始.png", base + "展开-经过.png");
}

void RightBarLogic::OnRefresh() {
    if (!HasUnread(lecture_.Console())) {
        view_.StopBlinkTimer();
        view_.ShowControl(RightBarControl::MoreMessageLab, false);
        const MoreImages plain = MoreButtonImages(0, false);
        view_.SetImages(RightBarControl::MoreBtn, plain.normal, plain.hot);
        more_open_ = false;
        return;
    }
    blink_ticks_ = 0;
    view_.StartBlinkTimer();
    view_.ShowControl(RightBarControl::MoreMessageLab, true);
}

void RightBarLogic::OnBlinkTimer() {
    ++blink_ticks_;
    const MoreImages images = MoreButtonImages(BlinkFrame(blink_ticks_), more_open_);
    view_.SetImages(RightBarControl::MoreBtn, images.normal, images.hot);
    if (blink_ticks_ >= 50) blink_ticks_ = 0;
}

void RightBarLogic::OpenBlackboard() {
    const bool board_open = win::FindWindowByTitle(crest::titles::kBoard) != 0;
    ConsoleOwner& console = lecture_.Console();
    console.Bindings().CallShowEBoardWnd(
        view_.Window(), "eBoard", console.Console().platform.m_folders.PC, console.NetThreadId());
    if (click_touched_ && board_open)
        lecture_.MinimiseToDesktop(2);
    else
        lecture_.LowerToolStrips();
    lecture_.Services().hub->SwitchPremiumRecording(1);
}

void RightBarLogic::OpenTabletQRCode() {
    if (!lecture_.Console().CheckLoggedIn()) return;
    if (const win::Hwnd popup = win::FindProcessWindowByTitle(kTabletQRCodeWndTitle)) {
        win::PostMessage(popup, win::kWmClose);
        view_.SetNormalImage(RightBarControl::TabletBtn, kTabletButtonFirstImage);
        lecture_.ActivatePresentation();
        return;
    }
    if (!view_.OpenTabletQRCode(TabletQRCodeRect(Side(), view_.WindowRect()))) return;
    view_.SetNormalImage(RightBarControl::TabletBtn, kTabletButtonOpenImage);
}

void RightBarLogic::OpenQuestionWnd() {
    ConsoleOwner& console = lecture_.Console();
    if (!console.CheckLoggedIn()) return;
    const ConsoleState& state = console.Console();
    const PlatformFields& platform = state.platform;
    const UserInfo& user = state.login.m_user;
    const TokenState token =
        CheckToken(platform.m_strWebServiceIP, platform.m_strWebServicePort, user.Token);
    if (token != TokenState::kValid) {
        lecture_.Services().waiting->Close();
        lecture_.Services().prompts.Tip(lecture_.Window(), TokenRefusalText(token));
        return;
    }
    win::Hwnd parent = view_.Window();
    if (ContentController* screen = lecture_.Screen(); screen != nullptr && screen->HasVideo())
        if (const win::Hwnd bar = win::FindProcessWindowByTitle(crest::titles::kVideoCtrl))
            parent = bar;
    lecture_.Services().reporter->RecordToolUse(1, "TOOLT24");
    lecture_.Services().reporter->RecordTrainUse(1, "TRAINT10");
    view_.SetNormalImage(RightBarControl::QuestionBtn, kQuestionButtonOpenImage);
    view_.EnableControl(RightBarControl::QuestionBtn, false);
    console.Bindings().CallOpenQuestionWnd(
        parent, platform.m_strWebServiceIP, platform.m_strWebServicePort, user.UserID,
        user.UserName, user.Token, CurrentQuestionClass(console), CurrentQuestionLesson(state),
        console.NetThreadId(), QuestionStudents(console));
}

void RightBarLogic::ToggleMoreFunctions() {
    if (const win::Hwnd popup = win::FindProcessWindowByTitle(crest::titles::kClassMoreFunctions)) {
        const MoreImages plain = MoreButtonImages(0, false);
        view_.SetImages(RightBarControl::MoreBtn, plain.normal, plain.hot);
        win::PostMessage(popup, win::kWmClose);
        lecture_.ActivatePresentation();
        more_open_ = false;
        return;
    }
    if (!view_.OpenMoreFunctions(MoreFunctionsRect(Side(), view_.WindowRect()))) return;
    const MoreImages open = MoreButtonImages(0, true);
    view_.SetImages(RightBarControl::MoreBtn, open.normal, open.hot);
    more_open_ = true;
}

void RightBarLogic::CollapseToolBar() {
    view_.SelectPage(1);
    view_.Place(CollapsedBarRect(Side(), g_nScreenWidth, g_nScreenHeight));
    for (ToolWindow strip : {ToolWindow::kLogo, ToolWindow::kLowerLeft, ToolWindow::kLowerRight})
        if (const win::Hwnd h = lecture_.ToolWindowHandle(strip)) win::ShowWindow(h, false);
    lecture_.Console().Bindings().CallHideEPenWnd();
    if (win::FindProcessWindowByTitle(crest::titles::kRecord) != 0) {
        ShowWindowTitled(crest::titles::kRecord, false);
        ShowWindowTitled(crest::titles::kRecordShadow, false);
    }
    g_bToolBarCollapsed = true;
}

void RightBarLogic::ExpandToolBar() {
    view_.SelectPage(0);
    view_.Place(RightBarRect(Side(), g_nScreenWidth, g_nScreenHeight));
    for (ToolWindow strip : {ToolWindow::kLogo, ToolWindow::kLowerLeft, ToolWindow::kLowerRight})
        if (const win::Hwnd h = lecture_.ToolWindowHandle(strip)) win::ShowWindow(h, true);
    lecture_.Console().Bindings().CallShowEPenWnd();
    ShowWindowTitled(crest::titles::kRecord, true);
    ShowWindowTitled(crest::titles::kRecordShadow, true);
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
    if (const win::Hwnd bar = win::FindProcessWindowByTitle(crest::titles::kClassRightBar))
        win::PostMessage(bar, crest::comm::WM_TOOLBAR_REFRESH_MSG);
    console.Bindings().CallStudentQuestion(dimmer != 0 ? dimmer : lecture_.Window(), items);
    lecture_.ActivatePresentation();
}

void MoreFuncLogic::OpenDataShare() {
    ConsoleOwner& console = lecture_.Console();
    MaterialShareContext context;
    context.user_id = console.Console().login.m_user.UserID;
    if (const crest::comm::CCommunicate* hub = console.Hub()) {
        context.ftp_host = hub->FtpAddress();
        context.ftp_user = hub->FtpUser();
        context.ftp_password = hub->FtpPassword();
        context.ftp_port = hub->FtpPort();
    }
    std::vector<std::string> students;
    for (const crest::comm::ClassStudent& s : console.Classroom().StudentList())
        students.push_back(s.student_id);
    std::vector<crest::FileItem> files;
    {
        std::lock_guard lock(console.Classroom().materials_mutex);
        files = console.Classroom().m_vecMaterials;
    }
    console.Bindings().CallMaterialShare(lecture_.ToolWindowHandle(ToolWindow::kRightBar),
                                         console.NetThreadId(), context, students, files);
}

bool MoreFuncLogic::OpenRoomControl() {
    ConsoleOwner& console = lecture_.Console();
    if (!console.CheckLoggedIn()) return false;
    lecture_.Services().waiting->Show(0, "正在打开设备管控，请稍候...");
    const ConsoleState& state = console.Console();
    const UserInfo& user = state.login.m_user;
    if (!console.Bindings().OpenHallkeeper(user.UserType, user.LoginType, user.Token, "#3",
                                           state.platform.m_strWebServiceIP,
                                           state.platform.m_strWebServicePort, lecture_.Window())) {
        lecture_.Services().waiting->Close();
        return false;
    }
    win::SetTimer(console.ConsoleWindow(), kDeviceControlTimer, std::chrono::milliseconds(2000));
    lecture_.MinimiseToDesktop(1);
    return true;
}

void MoreFuncLogic::OpenRollCall() {
    if (ContentController* screen = lecture_.Screen()) screen->PauseVideo();
    ConsoleOwner& console = lecture_.Console();
    const PlatformFields& platform = console.Console().platform;
    console.Bindings().CallShowRollCallWnd(win::FindWindowByTitle(crest::titles::kNormalCanvas),
                                           platform.m_strWebServiceIP, platform.m_strWebServicePort,
                                           LessonRollCallContext(console), console.NetThreadId());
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
