#include "console/cast_area.h"

#include <glog/logging.h>

#include <thread>

#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/service_messages.h"
#include "comm/tablet_pairing.h"
#include "comm/window_posts.h"
#include "common/titles/window_titles.h"
#include "console/cast_windows.h"
#include "console/lecture_screen.h"
#include "console/main_wnd_logic.h"
#include "console/tablet_pairing_logic.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/mac_list.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"

namespace lectern {
namespace {

namespace win = crest::win;
using crest::comm::TabletContext;

constexpr int kCtrlSize = 80;
constexpr int kCtrlMargin = 85;  // from the screen's right and bottom edges

win::Rect ScreenRect() { return {0, 0, g_nScreenWidth, g_nScreenHeight}; }

win::Rect CtrlRect() {
    return {g_nScreenWidth - kCtrlMargin, g_nScreenHeight - kCtrlMargin, kCtrlSize, kCtrlSize};
}

bool PairingWindowOpen() {
    return win::FindWindow(kTabletWndTitle, kTabletWndTitle) != 0 ||
           win::FindWindow(kTabletQRCodeWndTitle, kTabletQRCodeWndTitle) != 0;
}

// What the hub's tablet handlers need of the console, on any thread: copies
// of its fields, and posts for what must happen on its thread.
class ConsoleTabletOwner final : public crest::comm::TabletOwner {
  public:
    ConsoleTabletOwner(MainWndLogic& console, win::Hwnd console_window, win::Hwnd steps,
                       int screen_cast_port)
        : console_(console),
          console_window_(console_window),
          steps_(steps),
          screen_cast_port_(screen_cast_port) {}

    TabletContext Tablet() override {
        const LoginFields login = console_.Console().CopyLogin();
        const PlatformFields platform = console_.Console().CopyPlatform();
        const LessonFields lesson = console_.Console().CopyLesson();
        TabletContext context;
        context.logged_in = login.m_bLoggedIn;
        context.user_id = login.m_user.UserID;
        context.download_folder = platform.m_folders.DownLoad;
        context.download_link = crest::comm::FtpLinkPath(
            platform.m_folders.DownLoad,
            NativeFtpRoot(
                ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, "FtpPath")));
        context.room_name = platform.m_room.roomName;
        context.screen_width = g_nScreenWidth;
        context.screen_height = g_nScreenHeight;
        context.screen_cast_port = screen_cast_port_;
        context.screen_cast_shown = lesson.m_bScreenCastShown;
        context.pairing_window_open = PairingWindowOpen();
        return context;
    }
    void ClosePairingWindows() override {
        win::PostMessage(steps_, ConsoleCast::kClosePairingWindowsMsg);
    }
    void ResetTabletButton() override {
        win::PostMessage(steps_, ConsoleCast::kResetTabletButtonMsg);
    }
    void PostScreenCast(int code) override {
        crest::comm::PostScreenCastCode(console_window_, static_cast<std::int16_t>(code));
    }
    void PostHostCommand(std::string command) override {
        win::PostMessage(console_window_, crest::comm::WM_HOST_COMMAND_MSG, 0, 0,
                         win::MakePayload<std::string>(std::move(command)));
    }
    void RememberTablet(const std::string& user_id, const std::string& mac) override {
        if (!AppendMacEntry(MacListPath(), user_id, mac))
            LOG(ERROR) << "平板连接：Mac.xml 写入失败：" << mac;
    }
    void ClearScreenCastShown() override {
        console_.Console().EditLesson([](LessonFields& l) { l.m_bScreenCastShown = false; });
    }
    void RenewPairingKey() override { win::PostMessage(steps_, ConsoleCast::kRenewPairingKeyStep); }

  private:
    MainWndLogic& console_;
    const win::Hwnd console_window_;
    const win::Hwnd steps_;
    const int screen_cast_port_;
};

}  // namespace

ConsoleCast::ConsoleCast(MainWndLogic& console, CastOptions options)
    : console_(console),
      options_(std::move(options)),
      receiver_(std::make_shared<crest::comm::ScreenCastBinding>()),
      steps_(std::make_unique<win::MessageWindow>(win::WindowSpec::Of("ConsoleCastSteps", ""),
                                                  [this](win::Message& m) { return OnStep(m); })) {}

ConsoleCast::~ConsoleCast() {
    crest::comm::StopScreenCast(*receiver_);
    for (const win::Hwnd window : {ctrl_, cast_})
        if (win::IsWindow(window)) win::DestroyWindow(window);
}

// ---- the screen cast ----

void ConsoleCast::OnScreenCastCommand(int code) {
    const win::Hwnd cast = win::FindWindowByTitle(kMirrorcastWndTitle);
    const win::Hwnd ctrl = win::FindWindowByTitle(kMirrorcastCtrlWndTitle);
    if (cast == 0 && ctrl == 0) {
        if (code == 1) PrepareScreenCast();
        return;
    }
    switch (code) {
        case 1:
            // Another tablet paired: the receiver now accepts it instead.
            if (cast != 0 && receiver_->Loaded() && receiver_->ClientFilter() != ReceiverFilter()) {
                crest::comm::StopScreenCast(*receiver_);
                StartReceiver(cast);
            }
            break;
        case 2:
            ShowScreenCast(cast, ctrl);
            break;
        case 3:
            HideScreenCast(cast, ctrl);
            break;
        default:
            break;
    }
}

void ConsoleCast::PrepareScreenCast() {
    auto factory = GetCastWindowFactory();
    cast_ = factory->CreateMirrorcastWnd(console_, ScreenRect());
    if (cast_ == 0) {
        LOG(ERROR) << "投屏窗口创建失败！";
        return;
    }
    for (int step = 0;
         step < options_.window_wait_steps && win::FindWindowByTitle(kMirrorcastWndTitle) == 0;
         ++step)
        std::this_thread::sleep_for(options_.window_wait_step);
    StartReceiver(cast_);
    ctrl_ = factory->CreateMirrorcastCtrlWnd(cast_, console_, CtrlRect());
    if (ctrl_ == 0) LOG(ERROR) << "投屏控制窗口创建失败！";
    SetScreenCastShown(false);
}

void ConsoleCast::StartReceiver(win::Hwnd cast) {
    crest::comm::InitScreenCast(cast, *receiver_, options_.receiver, ReceiverFilter());
    crest::comm::RunScreenCast(*receiver_);
}

std::string ConsoleCast::ReceiverFilter() const {
    const std::string tablet = console_.Classroom().TabletAddress();
    return tablet.empty() ? crest::comm::kNoSenderAddress : tablet;
}

void ConsoleCast::ShowScreenCast(win::Hwnd cast, win::Hwnd ctrl) {
    if (LectureScreen* lecture = console_.ClassWnd()) {
        if (lecture->IsMinimised()) {
            if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kDesktopPenBar))
                win::PostMessage(pen, win::kWmClose);
            lecture->ReturnToClass("");
        } else {
            lecture->LowerToolStrips();
        }
    }
    auto factory = GetCastWindowFactory();
    if (cast != 0) {
        win::SetTopmost(cast, true);
        win::MoveWindow(cast, ScreenRect());
    }
    if (ctrl != 0) {
        win::SetTopmost(ctrl, true);
        win::MoveWindow(ctrl, CtrlRect());
    }
    for (const win::Hwnd window : {cast, ctrl}) {
        if (window == 0) continue;
        win::ShowWindow(window, true);
        factory->BringToFront(window);
    }
    SetScreenCastShown(true);
}

void ConsoleCast::HideScreenCast(win::Hwnd cast, win::Hwnd ctrl) {
    if (LectureScreen* lecture = console_.ClassWnd(); lecture && !lecture->IsMinimised())
        lecture->RaiseToolStrips();
    for (const win::Hwnd window : {cast, ctrl})
        if (window != 0) win::ShowWindow(window, false);
    SetScreenCastShown(false);
}

void ConsoleCast::SetScreenCastShown(bool shown) {
    console_.Console().EditLesson([shown](LessonFields& l) { l.m_bScreenCastShown = shown; });
}

void ConsoleCast::CloseScreenCast() {
    const win::Hwnd cast = win::FindWindowByTitle(kMirrorcastWndTitle);
    const win::Hwnd ctrl = win::FindWindowByTitle(kMirrorcastCtrlWndTitle);
    if (cast == 0 || ctrl == 0) return;
    LOG(INFO) << "关闭投屏-开始！";
    crest::comm::StopScreenCast(*receiver_);
    LOG(INFO) << "关闭投屏-结束！";
    win::PostMessage(cast, win::kWmClose);
    win::PostMessage(ctrl, win::kWmClose);
    crest::comm::ClassroomState& classroom = console_.Classroom();
    std::string tablet;
    {
        std::lock_guard lock(classroom.tablet_mutex);
        tablet.swap(classroom.m_strTabletAddress);
    }
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->DisconnectTablet(tablet);
}

// ---- tablets ----

std::unique_ptr<crest::comm::TabletHandlers> ConsoleCast::MakeTabletHandlers(
    crest::comm::CCommunicate& hub) {
    auto owner = std::make_shared<ConsoleTabletOwner>(console_, console_.ConsoleWindow(),
                                                      steps_->hwnd(), options_.receiver.port);
    return std::make_unique<crest::comm::TabletPairing>(hub, std::move(owner), receiver_);
}

win::Lresult ConsoleCast::OnStep(win::Message& m) {
    LectureScreen* lecture = console_.ClassWnd();
    if (m.id == kClosePairingWindowsMsg) {
        if (lecture != nullptr) {
            lecture->ResetTabletButton();
            CloseWindowByName(kTabletQRCodeWndTitle);
        } else {
            CloseWindowByName(kTabletConnectWndTitle);
            CloseWindowByName(kTabletWndTitle);
        }
        return 0;
    }
    if (m.id == kResetTabletButtonMsg) {
        if (lecture != nullptr) lecture->ResetTabletButton();
        return 0;
    }
    if (m.id == kRenewPairingKeyStep) {
        RenewPairingKey();
        return 0;
    }
    return win::DefWindowProc(m);
}

void ConsoleCast::RenewPairingKey() {
    // The open window shows the key it makes; without one the new key waits
    // for the platform's in-class information and the next window.
    for (const char* title : {kTabletQRCodeWndTitle, kTabletWndTitle}) {
        if (const win::Hwnd open = win::FindWindow(title, title)) {
            win::SendMessage(open, kRenewPairingKeyMsg);
            return;
        }
    }
    TabletPairingLogic(console_).Refresh();
}

void ConsoleCast::OpenTabletWnd() {
    if (!console_.CheckLoggedIn()) return;
    if (const win::Hwnd open = win::FindWindow(kTabletWndTitle, kTabletWndTitle)) {
        win::PostMessage(open, win::kWmClose);
        return;
    }
    console_.View().SetControlVisible(MainControl::BkControl, true);
    GetCastWindowFactory()->RunTabletWnd(console_);
    console_.View().SetControlVisible(MainControl::BkControl, false);
}

// ---- premium recording ----

void ConsoleCast::SwitchPremiumRecording(int type) {
    SwitchConsolePremiumRecording(console_, type);
}

void SwitchConsolePremiumRecording(ConsoleOwner& console, int type) {
    const std::vector<std::string> servers = console.Console().platform.m_room.recordServerIp;
    int state = console.Console().lesson.m_nPremiumState;
    if (crest::comm::CCommunicate* hub = console.Hub()) {
        hub->SwitchPremiumRecording(type, state, servers, console.ConsoleWindow());
    } else {
        LOG(ERROR) << "精品录播：通信模块未启动，未发送";
        state = type == 1 || type == 2 ? type : 0;
    }
    console.Console().EditLesson([state](LessonFields& l) { l.m_nPremiumState = state; });
}

}  // namespace lectern
