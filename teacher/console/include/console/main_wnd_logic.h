#pragma once
// The console's logic, apart from its drawing: the shared members, the
// creation sequence and the service start-up, and the console's three
// tables (controls, messages, timers) as data, one named handler per row.
// The window (CMainWnd) binds its skin's controls, forwards every
// notification, message and timer tick here, and applies what the logic
// asks of it through MainWndView. Rows that belong to the console's areas
// call them (console_areas.h).
//
// It implements the owner interface that other parts use (ConsoleOwner) and
// what the hub needs of its owner (HubOwner). Everything runs on the UI
// thread; workers get copies of what they need when they start and answer
// by posting to the console's window.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/classroom_state.h"
#include "comm/hub_owner.h"
#include "console/console_areas.h"
#include "console/console_owner.h"
#include "console/console_state.h"
#include "console/main_wnd_view.h"
#include "console/messaging_area.h"
#include "console/shell_bindings.h"
#include "platform/win/message.h"
#include "platform/win/types.h"
#include "webservices/big_data.h"

namespace crest::comm {
class CCommunicate;
class CommLog;
}  // namespace crest::comm
namespace crest::console {
class CNetThread;
}

namespace lectern {

class LectureScreen;
class RecordPanel;

struct MainWndLogicOptions {
    // Where the classroom server listens (settings; 9520 on all addresses).
    int tcp_port = 9520;
    std::string listen_address = "0.0.0.0";
    // The hub's communication log; empty: the program's classroom log.
    std::function<std::unique_ptr<crest::comm::CommLog>()> comm_log;
    // The teaching-event reporter's options.
    BigDataOptions big_data;
    // The shell's bindings; empty: MakeShellBindings().
    std::shared_ptr<ShellBindings> bindings;
    // The messaging service's waits, clock and subscription.
    MessagingOptions messaging;
    // The console's areas; empty: MakeConsoleAreas.
    std::function<ConsoleAreas(MainWndLogic&)> areas;
    // The exit closes the program's logs (the program's end only).
    bool shut_down_logs = false;
    // The exit's pause before the folder cleaner (101 times 5 ms).
    std::chrono::milliseconds exit_pause{505};
    // The exit's last step (the program ends itself); none when empty.
    std::function<void()> end_process;
};

// The program's shell bindings (the shell's own);
// `browser_shutdown` ends the embedded browser runtime (ShutdownBrowser).
std::shared_ptr<ShellBindings> MakeShellBindings(std::function<void()> browser_shutdown = {});

class MainWndLogic : public ConsoleOwner, public crest::comm::HubOwner {
  public:
    MainWndLogic(MainWndView& view, MainWndLogicOptions options);
    ~MainWndLogic() override;
    MainWndLogic(const MainWndLogic&) = delete;
    MainWndLogic& operator=(const MainWndLogic&) = delete;

    // The creation's steps once the window and its controls exist: the
    // service start-up, the edition's tab page (and group teaching in its
    // mode 2), the quick links and "ClassCombo" with "暂无班级".
    void OnCreate();
    // The service start-up, once, while the console is created.
    void ConnectPlatformServices();

    // ---- events from the window ----
    // A message the window got. `handled` false: it goes on to the default
    // handling (rows that pass on, and messages no row names).
    crest::win::Lresult OnMessage(crest::win::Message& m, bool& handled);
    // A control notification: its type ("click", "itemselect"), the
    // control and, for a selection, the selected entry's text.
    void OnNotify(const std::string& type, MainControl control, const std::string& text = {});
    // A tick of one of the console's timers.
    void OnTimer(crest::win::TimerId id);

    // ---- what the areas use ----
    MainWndView& View() { return view_; }
    ConsoleAreas& Areas() { return areas_; }
    const MainWndLogicOptions& Options() const { return options_; }
    crest::console::CNetThread* NetThread() const { return net_thread_.get(); }
    crest::comm::CommLog* CommLog() const { return comm_log_.get(); }
    // The console's timers (on its window).
    void SetTimer(crest::win::TimerId id, std::chrono::milliseconds period);
    void KillTimer(crest::win::TimerId id);
    // Makes the registered lecture screen, keeps it as m_pClassWnd while it
    // runs modally, and lets it go when it ends.
    void RunLectureScreen();
    // Ends the message thread and the classroom server and frees the hub.
    void StopClassroom();

    // ---- ConsoleOwner ----
    ConsoleState& Console() override { return console_; }
    crest::comm::ClassroomState& Classroom() override { return classroom_; }
    crest::win::Hwnd ConsoleWindow() const override { return view_.Window(); }
    crest::comm::CCommunicate* Hub() override { return hub_.get(); }
    CBigData* BigData() override { return big_data_.get(); }
    ShellBindings& Bindings() override { return *bindings_; }
    crest::win::ThreadId NetThreadId() const override;
    LectureScreen* ClassWnd() override { return class_wnd_.get(); }
    RecordPanel* RecordWnd() override { return record_wnd_.get(); }
    void SetRecordWnd(std::unique_ptr<RecordPanel> panel) override;
    void ShowConsole(bool show) override { view_.ShowConsole(show); }
    bool CheckLoggedIn() override;
    void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                        std::vector<crest::FileItem>* files) override;
    void StartInClassInfoThread() override;
    void ToggleLogin() override;
    void ShutdownProgram(bool confirm) override;

    // ---- HubOwner (these may come on the hub's threads: they post) ----
    crest::comm::ClassroomState& State() override { return classroom_; }
    crest::comm::ServiceContext MessagingService() override;
    crest::comm::TeacherStartFields TeacherStart() override;
    void NotifyViewdeck(const std::string& group_form) override;
    void OnQuestionFinished() override;
    crest::comm::StudentContext StudentHandling() override;
    crest::comm::MaterialUploadContext MaterialUpload() override;
    bool DownloadPhoto(const std::string& url, const std::string& path) override;
    void PraiseStudent(const std::string& student_id, const std::string& student_name) override;

    // ---- the tables ----
    struct Notice {
        std::string type;
        MainControl control;
        std::string text;
    };
    using MessageHandler = crest::win::Lresult (MainWndLogic::*)(crest::win::Message&);
    using ControlHandler = void (MainWndLogic::*)(const Notice&);
    using TimerHandler = void (MainWndLogic::*)();

    struct MessageRow {
        crest::win::MessageId id;
        const char* handler;  // the handler's name, for readers and tests
        MessageHandler run;
        bool passes_on;  // the default handling follows
    };
    struct ControlRow {
        MainControl control;
        const char* type;
        const char* handler;
        ControlHandler run;
    };
    struct TimerRow {
        crest::win::TimerId id;
        const char* label;  // logged at each tick; none for timer 2
        const char* handler;
        TimerHandler run;
    };
    static const std::vector<MessageRow>& MessageTable();
    static const std::vector<ControlRow>& ControlTable();
    static const std::vector<TimerRow>& TimerTable();

  private:
    // ---- message handlers ----
    crest::win::Lresult OnDoridedChange(crest::win::Message& m);
    crest::win::Lresult OnTimerMessage(crest::win::Message& m);
    crest::win::Lresult OnTrayNotify(crest::win::Message& m);
    crest::win::Lresult OnCommand(crest::win::Message& m);
    crest::win::Lresult OnExitProgram(crest::win::Message& m);
    crest::win::Lresult OnBeginClass(crest::win::Message& m);
    crest::win::Lresult OnPageUp(crest::win::Message& m);
    crest::win::Lresult OnPageDown(crest::win::Message& m);
    crest::win::Lresult OnLiveCourseEnding(crest::win::Message& m);
    crest::win::Lresult OnLiveCourseEnd(crest::win::Message& m);
    crest::win::Lresult OnSignalSwitch(crest::win::Message& m);
    crest::win::Lresult OnSignalSwitched(crest::win::Message& m);
    crest::win::Lresult OnHostCommand(crest::win::Message& m);
    crest::win::Lresult OnRemoteCommand(crest::win::Message& m);
    crest::win::Lresult OnClientSend(crest::win::Message& m);
    crest::win::Lresult OnScreenCast(crest::win::Message& m);
    crest::win::Lresult OnBoothImages(crest::win::Message& m);
    crest::win::Lresult OnBoothClosed(crest::win::Message& m);
    crest::win::Lresult OnViewdeckText(crest::win::Message& m);
    crest::win::Lresult OnQuestionFinishedMessage(crest::win::Message& m);
    crest::win::Lresult OnPraiseStudent(crest::win::Message& m);

    // ---- control handlers ----
    void OnClassCombo(const Notice& n);
    void OnClose(const Notice& n);
    void OnMin(const Notice& n);
    void OnSet(const Notice& n);
    void OnHelp(const Notice& n);
    void OnLoginCard(const Notice& n);
    void OnLogout(const Notice& n);
    void OnRollCall(const Notice& n);
    void OnTeachingPlan(const Notice& n);
    void OnLocalComputer(const Notice& n);
    void OnUsbDisk(const Notice& n);
    void OnRecordBroadcast(const Notice& n);
    void OnExhibitionBooth(const Notice& n);
    void OnInternet(const Notice& n);
    void OnCampusNetwork(const Notice& n);
    void OnTextbookLibrary(const Notice& n);
    void OnNoCourse(const Notice& n);
    void OnLastCourse(const Notice& n);
    void OnTabletPC(const Notice& n);
    void OnBlackboard(const Notice& n);
    void OnSignalSource(const Notice& n);
    void OnEquipmentControl(const Notice& n);
    void OnRadioTeach(const Notice& n);
    void OnGroupTeach(const Notice& n);
    void OnClassWork(const Notice& n);
    void OnQuickLink(const Notice& n);
    void OnWebLink(const Notice& n);

    // ---- timer handlers ----
    void OnClockTick();
    void OnChatConnectTick();
    void OnChatDisconnectTick();
    void OnLiveSearchTick();
    void OnDeviceControlTick();
    void OnInClassInfoTick();
    void OnPremiumRecordingTick();

    // The tray's "退出": the lecture screen's exit while it runs, else the
    // console's, both asking first.
    void OnTrayExit();

    MainWndView& view_;
    MainWndLogicOptions options_;
    ConsoleState console_;
    crest::comm::ClassroomState classroom_;
    std::shared_ptr<ShellBindings> bindings_;
    std::unique_ptr<crest::comm::CommLog> comm_log_;
    std::unique_ptr<crest::comm::CCommunicate> hub_;
    std::unique_ptr<crest::console::CNetThread> net_thread_;
    std::unique_ptr<CBigData> big_data_;
    std::unique_ptr<LectureScreen> class_wnd_;
    std::unique_ptr<RecordPanel> record_wnd_;
    // The console's window, for posts from other threads (set at creation).
    std::atomic<crest::win::Hwnd> window_{0};
    // Set by a handler whose message goes on to the default handling.
    bool pass_on_ = false;
    ConsoleAreas areas_;  // last: the areas may use everything above
};

}  // namespace lectern
