#include "console/tool_area.h"

#include <glog/logging.h>

#include "base/text_helpers.h"
#include "callprogram/user_process.h"
#include "common/titles/window_titles.h"
#include "console/cast_area.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "console/settings_logic.h"
#include "console/tool_windows.h"
#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;

constexpr auto kDeviceControlPeriod = std::chrono::milliseconds(2000);
constexpr int kMaxTextbookButtons = 4;

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

ToolOptions StoredToolOptions() {
    namespace reg = crest::registry;
    ToolOptions options;
    reg::Key key;
    if (!reg::Ok(
            reg::OpenKey(reg::Root::kLocalMachine, kToolSettingsKey, reg::Access::kRead, &key)))
        return options;
    reg::ReadNonEmptyString(key, "UrlOpener", &options.url_opener);
    reg::ReadNonEmptyString(key, "DefaultWebPage", &options.default_web_page);
    return options;
}

bool IsOpenableWebAddress(const std::string& url) {
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

std::string HelpPage() {
    return crest::proc::ProgramFolder() +
           (g_nGroupTeachMode == 2 ? "/Interactive/Help/help.html" : "/Help/help.html");
}

ConsoleTools::ConsoleTools(MainWndLogic& console, ToolOptions options)
    : console_(console), options_(std::move(options)) {}

bool ConsoleTools::OpenUrl(const std::string& url) {
    if (!IsOpenableWebAddress(url)) {
        LOG(ERROR) << "网页链接不是 http 或 https 地址，未打开：" << url;
        return false;
    }
    StartUserProcess(options_.url_opener, {url});
    return true;
}

void ConsoleTools::ShowDesktopBoard() {
    console_.View().ShowConsole(false);
    console_.Bindings().CallShowEBoardWnd(console_.ConsoleWindow(), "Desktop",
                                          console_.Console().platform.m_folders.PC,
                                          console_.NetThreadId());
}

void ConsoleTools::ToggleMoreSettings() {
    if (const win::Hwnd open = win::FindWindow(kMoreSetWndTitle, kMoreSetWndTitle)) {
        win::PostMessage(open, win::kWmClose);
    } else {
        const auto info = win::GetWindowInfo(console_.ConsoleWindow());
        const win::Rect console = info ? info->rect : win::Rect{};
        GetToolWindowFactory()->OpenMoreSetWnd(
            console_, {console.x + console.width - 227, console.y + 24, 174, 82});
    }
    console_.View().SetControlAttribute(MainControl::setBtn, "normalimage", kSetBtnOpenImage);
}

void ConsoleTools::OpenHelp() {
    console_.Bindings().CallOpenHelpWnd(console_.ConsoleWindow(), HelpPage());
}

void ConsoleTools::OpenRollCall() { ShowRollCall(console_, console_.ConsoleWindow()); }

void ShowRollCall(MainWndLogic& console, crest::win::Hwnd owner) {
    if (!console.CheckLoggedIn()) return;
    const ConsoleState& state = console.Console();
    const UserInfo& user = state.login.m_user;
    if (user.UserID.empty() && user.UserName.empty()) {
        console.View().ShowPrompt(console.ConsoleWindow(),
                                  "未获取到您的登录信息，请使用教师或管理员账号登录！", kTipIcon,
                                  kKnownText, "", 3);
        return;
    }
    console.Bindings().CallShowRollCallWnd(owner, state.platform.m_strWebServiceIP,
                                           state.platform.m_strWebServicePort,
                                           LessonRollCallContext(console), console.NetThreadId());
}

RollCallContext LessonRollCallContext(ConsoleOwner& console) {
    const ConsoleState& state = console.Console();
    crest::comm::CourseFields course;
    {
        std::lock_guard lock(console.Classroom().course_mutex);
        course = console.Classroom().course;
    }
    RollCallContext context;
    context.token = state.login.m_user.Token;
    context.course_no = course.m_strCourseNo;
    context.course_name = course.m_strCourseName;
    context.course_class_id = course.m_strClassID;
    context.course_class_name = course.m_strClassName;
    context.update_time = state.course.m_courseClass.UpdateTime;
    context.student_folder = state.platform.m_folders.StudentData;
    return context;
}

void ConsoleTools::OpenInternet() {
    console_.View().ShowConsole(false);
    OpenUrl(options_.default_web_page);
    ShowDesktopBoard();
}

void ConsoleTools::OpenCampusNetwork() {
    const PlatformFields& platform = console_.Console().platform;
    OpenUrl("http://" + platform.m_strWebServiceIP + ":" + platform.m_strWebServicePort + "/");
}

void ConsoleTools::OpenTextbookLibrary() {
    MainWndView& view = console_.View();
    view.SetControlVisible(MainControl::BkControl, true);
    std::vector<TextbookLink> books;
    console_.Bindings().CallOpenAddBook(console_.ConsoleWindow(),
                                        console_.Console().platform.m_strSchoolLevel, &books);
    view.SetControlVisible(MainControl::BkControl, false);
    for (int n = 1; n <= kMaxTextbookButtons && n <= static_cast<int>(books.size()); ++n) {
        const MainControl button = kTextbookButtons[n - 1];
        const TextbookLink& book = books[n - 1];
        view.SetControlAttribute(button, "visible", "true");
        view.SetControlAttribute(button, "text", book.name);
        view.SetControlAttribute(button, "tooltip", book.name);
        view.SetControlAttribute(button, "userdata", book.target);
    }
}

void ConsoleTools::OpenWebLink(MainControl control) {
    const std::string url = console_.View().GetControlAttribute(control, "userdata");
    console_.View().ShowConsole(false);
    OpenUrl(url);
    ShowDesktopBoard();
}

void ConsoleTools::OpenEBoard() {
    console_.View().ShowConsole(false);
    console_.Bindings().CallShowEBoardWnd(console_.ConsoleWindow(), "eBoard",
                                          console_.Console().platform.m_folders.PC,
                                          console_.NetThreadId());
    SwitchConsolePremiumRecording(console_, 1);
}

void ConsoleTools::OpenSignalSource() {
    console_.View().SetControlVisible(MainControl::BkControl, true);
    GetToolWindowFactory()->RunSignalSourceWnd(console_);
    console_.View().SetControlVisible(MainControl::BkControl, false);
}

void ConsoleTools::OpenDeviceManagement() {
    if (!console_.CheckLoggedIn()) return;
    GetToolWindowFactory()->ShowWaitingBox("正在打开设备管控，请稍候...");
    const ConsoleState& state = console_.Console();
    const UserInfo& user = state.login.m_user;
    if (console_.Bindings().OpenHallkeeper(
            user.UserType, user.LoginType, user.Token, "#3", state.platform.m_strWebServiceIP,
            state.platform.m_strWebServicePort, console_.ConsoleWindow())) {
        console_.SetTimer(kDeviceControlTimer, kDeviceControlPeriod);
        ShowDesktopBoard();
    } else {
        CloseWindowByName(crest::titles::kGenericWaiting);
    }
}

}  // namespace lectern
