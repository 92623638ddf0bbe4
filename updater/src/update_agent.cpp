/*
 * Picks a local address, connects to the update server, carries out its orders and reports a
 * changed installed version. The window thread handles timers and posted messages, a start worker
 * finds the address and connects, and a receiver thread finishes one order before it takes the
 * next. state_mutex_ guards the address, the FTP account, the package name and the known version.
 * To stop, the flags are set, Pause is woken and the link is shut.
 */
#include "patchpull/update_agent.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "patchpull/address_selector.h"
#include "patchpull/machine_values.h"
#include "patchpull/order_stream.h"
#include "patchpull/package_launcher.h"
#include "patchpull/package_updater.h"
#include "patchpull/system_restarter.h"
#include "patchpull/waiting_box.h"
#include "platform/proc/process_list.h"
#include "platform/text/codepage.h"
#include "platform/thread/named_thread.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/modal.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace patchpull {
namespace win = crest::win;

namespace {

// The oldest running process of that image name (".exe" and letter case
// aside); 0 when there is none.
pid_t FindProcessIdByName(const std::string& name) {
    const std::vector<pid_t> pids = crest::proc::FindProcessesByName(name);
    return pids.empty() ? 0 : pids.front();
}

}  // namespace

UpdateAgent::UpdateAgent(AgentParts parts) : parts_(std::move(parts)) {
    if (!parts_.waiting_box) parts_.waiting_box = MakeNoWaitingBox();
    if (!parts_.launcher) parts_.launcher = MakeSystemLauncher(parts_.settings.package_launcher);
    if (!parts_.restarter) parts_.restarter = MakeSystemRestarter(parts_.settings.restart_command);
    // _exit skips destructors and exit handlers, so threads that are still running are not joined.
    if (!parts_.exit_process) parts_.exit_process = [](int code) { ::_exit(code); };

    UpdaterParts updater;
    updater.tmp_folder = (std::filesystem::path(parts_.data_folder) / "tmp").string();
    updater.publisher_key = parts_.settings.publisher_key;
    updater.attempts = parts_.settings.download_attempts;
    updater.retry_pause = parts_.settings.download_retry;
    updater.fetch.connect_timeout = parts_.settings.ftp_connect_timeout;
    updater.fetch.stall_timeout = parts_.settings.ftp_stall_timeout;
    updater.log = [this](const std::string& line) { Log(line); };
    updater.send = [this](const std::string& text) { return SendUpdateText(text); };
    // Called on the receiver thread; posting moves the timer work to the window thread, and hwnd_
    // is read at the time of the call.
    updater.start_version_watch = [this] { win::PostMessage(hwnd_.load(), kWmStartVersionWatch); };
    updater.pause = [this](std::chrono::milliseconds wait) { return Pause(wait); };
    // The updater gets raw pointers to the box and the launcher. parts_ owns them, so neither may
    // be replaced while updater_ is in use.
    updater.waiting_box = parts_.waiting_box.get();
    updater.launcher = parts_.launcher.get();
    updater_ = std::make_unique<PackageUpdater>(std::move(updater));
}

// The worker is joined first because it assigns receiver_; only after that is it settled whether
// there is a receiver to join. The link is shut before the second join so that a waiting Receive
// can end, and closed last, when neither thread uses it.
UpdateAgent::~UpdateAgent() {
    closing_ = true;
    running_ = false;
    wait_cv_.notify_all();
    if (worker_.joinable()) worker_.join();
    link_.Shutdown();
    if (receiver_.joinable()) receiver_.join();
    link_.Close();
}

void UpdateAgent::Log(const std::string& text) const {
    if (parts_.log) parts_.log->Write(text);
}

int UpdateAgent::Run() {
    win::MessageWindow window(win::WindowSpec::Of(kWindowClass, kWindowTitle),
                              [this](win::Message& message) { return HandleMessage(message); });
    if (window.hwnd() == 0) return 1;
    // Set before the worker starts, because the threads that follow from it post their messages to
    // this window.
    hwnd_ = window.hwnd();
    worker_ = crest::thread::StartNamed("update-start", &UpdateAgent::StartupWorker, this);
    win::RunModal(window.hwnd());
    hwnd_ = 0;
    closing_ = true;
    running_ = false;
    wait_cv_.notify_all();
    return 0;
}

win::Lresult UpdateAgent::HandleMessage(win::Message& message) {
    switch (message.id) {
        case kWmUpdateLinkLost:
            ExitOnLinkLost();
            return 0;
        case kWmStartVersionWatch:
            win::SetTimer(message.hwnd, kVersionTimer, parts_.settings.version_poll);
            return 0;
        case win::kWmTimer:
            if (message.wparam == kVersionTimer) ReportInstalledVersion();
            return 0;
        case win::kWmClose:
            CloseWindow();
            return win::DefWindowProc(message);
        default:
            return win::DefWindowProc(message);
    }
}

// Waits for the given time, or less when the agent stops. True means the time ran out and work may
// go on; the predicate keeps a spurious wakeup from ending the wait early.
bool UpdateAgent::Pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(wait_mutex_);
    wait_cv_.wait_for(lock, wait, [this] { return !running_.load(); });
    return running_.load();
}

void UpdateAgent::StartupWorker() {
    // An exception must not leave the thread's function, since that could end the whole process.
    try {
        while (running_) {
            const auto adapters =
                parts_.adapters ? parts_.adapters() : crest::net::ListAdapters(false);
            std::vector<std::string> lines;
            const LocalIdentity identity = SelectLocalAddress(adapters, &lines);
            for (const std::string& line : lines) Log(line);
            if (identity.address.size() >= 8 && identity.mac.size() >= 2) {
                {
                    std::lock_guard lock(state_mutex_);
                    local_address_ = identity.address;
                    mac_ = identity.mac;
                }
                while (running_ && !ConnectUpdateServer()) {
                    if (!Pause(parts_.settings.connect_retry)) break;
                }
                break;
            }
            Log("IP和MAC获取错误，15秒后重新获取！");
            if (!Pause(parts_.settings.address_retry)) break;
        }
        Log("InitDate结束");
    } catch (...) {
        Log("MsgInitDateThread错误！");
    }
}

bool UpdateAgent::ConnectUpdateServer() {
    try {
        // Both values are read anew on each attempt, so a server address corrected in the registry
        // is used at the next retry.
        const std::string server = ReadServerAddress();
        const std::string version = ReadInstalledVersion();
        std::string address, mac;
        {
            std::lock_guard lock(state_mutex_);
            // This is the baseline for ReportInstalledVersion, which sends only a value that
            // differs from it.
            known_version_ = version;
            address = local_address_;
            mac = mac_;
        }
        if (!link_.Connect(crest::text::Utf8ToAnsi(server), parts_.settings.server_port))
            return false;
        Log("连接自动更新服务器Socket成功！");
        receiver_ =
            crest::thread::StartNamed("update-receive", &UpdateAgent::ReceiveUpdateFrames, this);
        SendUpdateText(HelloText(address, mac, version));
        connected_ = true;
        return true;
    } catch (...) {
        Log("InitDate错误！");
        return false;
    }
}

// Reached from all three threads: the worker sends the hello, the receiver a failure text, and the
// window thread a new version.
bool UpdateAgent::SendUpdateText(const std::string& text) {
    if (!link_.connected() || text.empty()) return false;
    if (text != "HeartBeat") Log("TCP消息 发送：" + text);
    return link_.SendText(text);
}

void UpdateAgent::ReceiveUpdateFrames() {
    OrderStream stream;
    // The size limits one read, not one order: OrderStream keeps partial frames between calls.
    std::vector<std::byte> window(4096);
    while (true) {
        const long n = link_.Receive(window.data(), window.size());
        if (n <= 0) break;
        stream.Feed(std::span<const std::byte>(window.data(), static_cast<std::size_t>(n)),
                    [this](std::string_view text) { DispatchUpdateOrder(text); });
    }
    // When the agent itself is closing, the end of the link is expected and must not lead to
    // ExitOnLinkLost.
    if (closing_) return;
    Log("系统检测到TCP异常断开...");
    win::PostMessage(hwnd_.load(), kWmUpdateLinkLost);
}

void UpdateAgent::DispatchUpdateOrder(std::string_view ansi_text) {
    const UpdateOrder order = ParseOrder(crest::text::AnsiToUtf8(ansi_text));
    if (order.kind == OrderKind::kNone) return;
    if (order.kind != OrderKind::kHeartbeat) Log("TCP消息 接收：" + OrderLogText(order));
    switch (order.kind) {
        case OrderKind::kFtpInfo:
            // A shorter order leaves the old account in place. The account is stored for a later
            // package order, which carries only a file name.
            if (order.fields.size() >= 5) {
                std::lock_guard lock(state_mutex_);
                ftp_ = {order.fields[2], order.fields[3], order.fields[4]};
            }
            break;
        case OrderKind::kBeginUpload:
            RunPackageOrder(order.fields);
            break;
        case OrderKind::kRestart:
            RestartComputer();
            break;
        default:
            break;
    }
}

void UpdateAgent::RunPackageOrder(const std::vector<std::string>& fields) {
    parts_.waiting_box->ShowUpgradeWaitingWindow(kWaitingBoxText);
    FtpCredentials account;
    std::string name;
    {
        std::lock_guard lock(state_mutex_);
        // An order without a name field reuses the last name. Name and account are copied under
        // the lock, so that a long download does not hold it.
        if (fields.size() >= 3) package_name_ = fields[2];
        account = ftp_;
        name = package_name_;
    }
    updater_->DownloadAndRunPackage(account, name);
}

void UpdateAgent::RestartComputer() {
    std::string error;
    if (parts_.restarter->Restart(&error)) {
        Log("已请求重启计算机");
    } else {
        Log("重启计算机失败：" + error);
    }
}

// Runs on each timer tick. With 1.0 known, reading 1.0 returns and leaves the timer on; reading
// 1.1 sends it once and stops the timer until the next package starts the watch again.
void UpdateAgent::ReportInstalledVersion() {
    const std::string value = ReadInstalledVersion();
    {
        std::lock_guard lock(state_mutex_);
        if (value == known_version_) return;
        known_version_ = value;
    }
    SendUpdateText(UpdatedText(value));
    win::KillTimer(hwnd_.load(), kVersionTimer);
}

void UpdateAgent::ExitOnLinkLost() {
    Log("教师端退出...");
    running_ = false;
    wait_cv_.notify_all();
    if (connected_) link_.Close();
    if (!parts_.settings.companion_process.empty()) {
        // A pid of 0 means no such process. It must not reach kill, where 0 signals the caller's
        // whole process group.
        if (const pid_t pid = FindProcessIdByName(parts_.settings.companion_process))
            ::kill(pid, SIGKILL);
    }
    parts_.exit_process(1);
}

// closing_ is set before the link is shut, so the receiver sees it when its read ends and posts no
// lost link. Joining the threads is left to the destructor.
void UpdateAgent::CloseWindow() {
    closing_ = true;
    running_ = false;
    wait_cv_.notify_all();
    link_.Shutdown();
}

}  // namespace patchpull
