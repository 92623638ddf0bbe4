/*
 * Runs the classroom side of the program from one window. Initialising the window sets its titles,
 * prepares the teacher folders and, if the options ask for it, starts the communication hub and
 * then the thread that uses it. Client messages sent to the window are passed to the hub. The
 * close button leads to ShutdownProgram, which takes everything down in a fixed order.
 */
#include "console/main_wnd_standin.h"

#include <glog/logging.h>
#include <spdlog/logger.h>

#include "base/local_time.h"
#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "console/net_thread.h"
#include "platform/ui/controls.h"
#include "platform/ui/notify.h"
#include "shell/comm_log.h"
#include "shell/keyboard_filter.h"
#include "shell/main_log.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

std::string ProgramKeyValue(const char* name) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
}

}  // namespace

CMainWnd::CMainWnd(MainWndOptions options) : options_(std::move(options)) {
    // Reads the member, because the parameter has already been moved from.
    state_.m_nTcpPort = options_.tcp_port;
}

// Covers a window destroyed without ShutdownProgram; after a normal shutdown there is nothing left
// to stop.
CMainWnd::~CMainWnd() { StopClassroom(); }

void CMainWnd::InitWindow() {
    const std::string title = GetTitle();
    if (auto* label = Find<crest::ui::Label>("titleText")) label->SetText(title);
    if (auto* label = Find<crest::ui::Label>("productText")) label->SetText(title);
    ConnectPlatformServices();
}

void CMainWnd::ConnectPlatformServices() {
    // A failure is logged and start-up goes on.
    if (!PrepareTeacherFolders(folders_)) LOG(ERROR) << "Teacher folders could not be prepared";
    period_start_ = FormatLocalTime(1, CurrentLocalTime());
    roll_called_ = false;
    class_switched_ = false;
    if (options_.start_classroom) StartClassroom();
}

void CMainWnd::StartClassroom() {
    // A non-null hub_ marks the classroom as running, so a second call changes nothing.
    if (hub_) return;
    // Made before the hub, which is given a reference to it.
    comm_log_ =
        std::make_unique<crest::comm::CommLog>(crest::comm::MakeSpdlogCommSink(kCommLoggerName));
    crest::comm::HubSettings settings;
    settings.local_address = g_strLocalIP;
    settings.http_port = ProgramKeyValue("HttpPort");
    settings.ftp_port = ProgramKeyValue("FtpPort");
    settings.server.listen_address = options_.listen_address;
    hub_ = std::make_unique<crest::comm::CCommunicate>(*this, *comm_log_, settings);
    if (!hub_->CreateTcpThread()) LOG(ERROR) << "Classroom server thread could not be started";
    net_thread_ = std::make_unique<crest::console::CNetThread>(*hub_, GetHWND());
    if (!net_thread_->CreateNetThread()) LOG(ERROR) << "Message thread could not be started";
}

// Reverses the start order: the message thread refers to the hub, so it goes first, and the hub's
// TCP thread is stopped before the hub is destroyed.
void CMainWnd::StopClassroom() {
    net_thread_.reset();
    if (hub_) hub_->StopTcpThread();
    hub_.reset();
}

void CMainWnd::ToggleLogin() {
    if (logged_in_) {
        logged_in_ = false;
        LOG(INFO) << "Logout";
    } else {
        LOG(INFO) << "Login: the login component is not part of this build; nobody is logged in";
    }
    if (auto* label = Find<crest::ui::Label>("statusText"))
        label->SetText(logged_in_ ? "" : "未登录");
}

void CMainWnd::Notify(crest::ui::NotifyMsg& msg) {
    if (msg.type == "click" && msg.senderName == "closeBtn") ShutdownProgram();
}

crest::win::Lresult CMainWnd::HandleCustomMessage(crest::win::Message& m, bool& handled) {
    // Without a hub the message falls through to the base class at the end.
    if (m.id == crest::comm::WM_CLIENT_SEND_MSG && hub_) {
        handled = true;
        return crest::console::OnClientSendMsg(*hub_, m);
    }
    if (m.id == kWmPageUpMsg || m.id == kWmPageDownMsg) {
        handled = true;
        LOG(INFO) << (m.id == kWmPageUpMsg ? "Page up" : "Page down")
                  << " for the group-teaching view";
        return 0;
    }
    return SkinnedWindow::HandleCustomMessage(m, handled);
}

void CMainWnd::ShutdownProgram() {
    if (shut_down_) return;
    // Set before any other step, so a further call made during shutdown returns at once.
    shut_down_ = true;
    WriteRegString(kVersionKey, "Working", "");
    StopClassroom();
    if (!RunDirsweep()) LOG(ERROR) << "DeleteFolder : failed!";
    // The embedded browser runtime shuts down here once it is part of the program.
    WriteCommLog("软件关闭！", std::string(44, '~'));
    RemoveKeyboardFilter();
    if (options_.shut_down_logs) {
        LOG(INFO) << "Close Glog!";
        // Follows the last LOG line of this method, since logging ends here.
        GLog::GetInstance().Shutdown();
    }
    Close(1);
    // The callback is optional and runs last, after the window has been told to close.
    if (options_.end_process) options_.end_process();
}

}  // namespace lectern
