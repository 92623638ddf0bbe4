#pragma once
// The teacher's main window, as far as start-up, the classroom hub and the
// exit sequence need it until the full window is in: it opens with the
// product's title and size, sets up the teacher folders and (when asked) the
// classroom hub with its message thread, runs the program's main loop, and
// ends the program through the exit sequence when it is closed.

#include <functional>
#include <memory>
#include <string>

#include "comm/classroom_state.h"
#include "comm/hub_owner.h"
#include "platform/ui/skinned_window.h"
#include "shell/teacher_folders.h"

namespace crest::comm {
class CCommunicate;
class CommLog;
}  // namespace crest::comm
namespace crest::console {
class CNetThread;
}

namespace lectern {

struct MainWndOptions {
    // Start the classroom server on `tcp_port` and the message thread.
    // The program passes its setting (0 there stands for "read it").
    bool start_classroom = false;
    int tcp_port = 9520;
    std::string listen_address = "0.0.0.0";  // where the classroom server listens
    // The exit sequence shuts the main log down (the program's end only).
    bool shut_down_logs = false;
    // The last step of the exit sequence (the program ends itself); none when empty.
    std::function<void()> end_process;
};

class CMainWnd : public crest::ui::SkinnedWindow, public crest::comm::HubOwner {
  public:
    explicit CMainWnd(MainWndOptions options = {});
    ~CMainWnd() override;

    std::string GetWindowClassName() const override { return "MainWnd"; }
    std::string GetSkinFile() override { return "lectern/MainWnd.xml"; }
    void InitWindow() override;
    void Notify(crest::ui::NotifyMsg& msg) override;
    crest::win::Lresult HandleCustomMessage(crest::win::Message& m, bool& handled) override;

    // The first login and later log-outs. The login component is not part of
    // this window yet: it notes that nobody is logged in.
    void ToggleLogin();
    // Run once while the window is created: teacher folders, period start
    // time, the roll-call and class-switch flags, and the classroom hub.
    void ConnectPlatformServices();
    // The exit sequence: folder cleaner, logs, key filter, window, process.
    void ShutdownProgram();

    // HubOwner
    crest::comm::ClassroomState& State() override { return state_; }

    const TeacherFolders& Folders() const { return folders_; }
    const std::string& PeriodStartTime() const { return period_start_; }
    crest::comm::CCommunicate* Hub() const { return hub_.get(); }
    crest::console::CNetThread* NetThread() const { return net_thread_.get(); }
    bool logged_in() const { return logged_in_; }

  private:
    void StartClassroom();
    void StopClassroom();

    MainWndOptions options_;
    crest::comm::ClassroomState state_;
    TeacherFolders folders_;
    std::string period_start_;
    bool roll_called_ = false;
    bool class_switched_ = false;
    bool logged_in_ = false;
    bool shut_down_ = false;
    std::unique_ptr<crest::comm::CommLog> comm_log_;
    std::unique_ptr<crest::comm::CCommunicate> hub_;
    std::unique_ptr<crest::console::CNetThread> net_thread_;
};

}  // namespace lectern
