#pragma once
// The update agent: a hidden window whose loop is the program's main loop, a
// start-up worker that finds the machine's address and connects, and a
// receive thread that carries out the server's orders.
//
// Threads: the window's thread (version timer, link loss, close), the
// start-up worker (ends once connected), the receive thread (orders and
// downloads). The waiting box lives on the GUI thread, out of sight of this.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/log/daily_log.h"
#include "patchpull/agent_settings.h"
#include "patchpull/order_text.h"
#include "patchpull/package_fetcher.h"
#include "patchpull/package_launcher.h"
#include "patchpull/system_restarter.h"
#include "patchpull/update_link.h"
#include "patchpull/waiting_box.h"
#include "platform/net/adapters.h"
#include "platform/win/message.h"
#include "platform/win/types.h"

namespace crest::win {
class MessageWindow;
}

namespace patchpull {

class PackageUpdater;

// Posted to the main window when the connection fails.
inline constexpr crest::win::MessageId kWmUpdateLinkLost = 2034;
// Posted to the main window to (re)start the version timer on its thread.
inline constexpr crest::win::MessageId kWmStartVersionWatch = crest::win::kWmUser + 1001;
inline constexpr crest::win::TimerId kVersionTimer = 1001;

inline constexpr const char* kWindowClass = "PatchpullWnd";
inline constexpr const char* kWindowTitle = "自动更新程序";

struct AgentParts {
    AgentSettings settings;
    std::shared_ptr<const crest::log::DailyLog> log;
    std::string data_folder;                                     // "tmp" goes here
    std::function<std::vector<crest::net::Adapter>()> adapters;  // empty: ListAdapters()
    std::unique_ptr<UpgradeWaitingBox> waiting_box;              // empty: none
    std::unique_ptr<PackageLauncher> launcher;                   // empty: the system's
    std::unique_ptr<SystemRestarter> restarter;                  // empty: the system's
    std::function<void(int)> exit_process;                       // empty: _exit
};

class UpdateAgent {
  public:
    explicit UpdateAgent(AgentParts parts);
    ~UpdateAgent();
    UpdateAgent(const UpdateAgent&) = delete;
    UpdateAgent& operator=(const UpdateAgent&) = delete;

    // Makes the hidden window on the calling thread, starts the start-up
    // worker and runs the window's loop until the window closes; 0 then, 1
    // when the window could not be made.
    int Run();

    // The window's handle while Run runs (0 otherwise).
    crest::win::Hwnd hwnd() const { return hwnd_.load(); }

  private:
    void Log(const std::string& text) const;
    crest::win::Lresult HandleMessage(crest::win::Message& message);

    // Start-up worker.
    void StartupWorker();
    bool ConnectUpdateServer();
    bool Pause(std::chrono::milliseconds wait);

    // Receive thread.
    void ReceiveUpdateFrames();
    void DispatchUpdateOrder(std::string_view ansi_text);
    void RunPackageOrder(const std::vector<std::string>& fields);
    void RestartComputer();

    // Window thread.
    void ReportInstalledVersion();
    void ExitOnLinkLost();
    void CloseWindow();

    bool SendUpdateText(const std::string& text);

    AgentParts parts_;
    std::unique_ptr<PackageUpdater> updater_;
    UpdateLink link_;
    std::atomic<bool> running_{true};
    std::atomic<bool> closing_{false};
    std::atomic<bool> connected_{false};
    std::atomic<crest::win::Hwnd> hwnd_{0};

    std::mutex wait_mutex_;  // guards nothing but the waits below
    std::condition_variable wait_cv_;

    mutable std::mutex state_mutex_;  // guards the fields below
    std::string local_address_;
    std::string mac_;
    std::string known_version_;
    FtpCredentials ftp_;
    std::string package_name_;

    std::thread worker_;
    std::thread receiver_;  // started by the worker; joined after it
};

}  // namespace patchpull
