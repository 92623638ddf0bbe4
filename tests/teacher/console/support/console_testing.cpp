#include "console_testing.h"

#include <thread>

#include "comm/comm_log.h"
#include "comm/message_ids.h"
#include "harness/free_port.h"
#include "platform/win/message_loop.h"
#include "platform/win/window.h"

namespace lectern::testing {

// The skins' name of a control, for the recorded calls.
std::string NameOf(MainControl control) {
    switch (control) {
        case MainControl::MMiddleLay:
            return "MMiddleLay";
        case MainControl::MBottomLay:
            return "MBottomLay";
        case MainControl::SwitchTab:
            return "SwitchTab";
        case MainControl::BkControl:
            return "BkControl";
        case MainControl::closeBtn:
            return "closeBtn";
        case MainControl::minBtn:
            return "minBtn";
        case MainControl::setBtn:
            return "setBtn";
        case MainControl::helpBtn:
            return "helpBtn";
        case MainControl::LoginPictureBtn:
            return "LoginPictureBtn";
        case MainControl::LoginPicture:
            return "LoginPicture";
        case MainControl::LoginNameBtn:
            return "LoginNameBtn";
        case MainControl::LogoutBtn:
            return "LogoutBtn";
        case MainControl::ClassCombo:
            return "ClassCombo";
        case MainControl::RollCallBtn:
            return "RollCallBtn";
        case MainControl::TeachingPlanBtn:
            return "TeachingPlanBtn";
        case MainControl::TeachingPlanLab:
            return "TeachingPlanLab";
        case MainControl::LocalComputerBtn:
            return "LocalComputerBtn";
        case MainControl::UsbDiskBtn:
            return "UsbDiskBtn";
        case MainControl::RecordBroadcastBtn:
            return "RecordBroadcastBtn";
        case MainControl::ExhibitionBoothBtn:
            return "ExhibitionBoothBtn";
        case MainControl::InternetBtn:
            return "InternetBtn";
        case MainControl::CampusNetworkBtn:
            return "CampusNetworkBtn";
        case MainControl::TextbookLibraryBtn:
            return "TextbookLibraryBtn";
        case MainControl::TabletPCBtn:
            return "TabletPCBtn";
        case MainControl::VurevurivoBlackboardBtn:
            return "VurevurivoBlackboardBtn";
        case MainControl::SignalSourceBtn:
            return "SignalSourceBtn";
        case MainControl::EquipmentControlBtn:
            return "EquipmentControlBtn";
        case MainControl::RadioTeachOpt:
            return "RadioTeachOpt";
        case MainControl::GroupTeachOpt:
            return "GroupTeachOpt";
        case MainControl::ClassWorkOpt:
            return "ClassWorkOpt";
        case MainControl::NoCourseBtn:
            return "NoCourseBtn";
        case MainControl::LastCourseBtn:
            return "LastCourseBtn";
        case MainControl::LastCourseName:
            return "LastCourseName";
        case MainControl::LastCourseContent:
            return "LastCourseContent";
        case MainControl::LastCourseTime:
            return "LastCourseTime";
        case MainControl::NoCourseMsg:
            return "NoCourseMsg";
        case MainControl::TeachingPlanBtn1:
            return "TeachingPlanBtn1";
        case MainControl::TeachingPlanBtn2:
            return "TeachingPlanBtn2";
        case MainControl::TeachingPlanBtn3:
            return "TeachingPlanBtn3";
        case MainControl::TeachingPlanLab1:
            return "TeachingPlanLab1";
        case MainControl::TeachingPlanLab2:
            return "TeachingPlanLab2";
        case MainControl::TeachingPlanLab3:
            return "TeachingPlanLab3";
        case MainControl::TextbookBtn_1:
            return "TextbookBtn_1";
        case MainControl::TextbookBtn_2:
            return "TextbookBtn_2";
        case MainControl::TextbookBtn_3:
            return "TextbookBtn_3";
        case MainControl::TextbookBtn_4:
            return "TextbookBtn_4";
    }
    return "?";
}

MainWndLogicOptions LoopbackOptions(std::shared_ptr<ShellBindings> bindings) {
    MainWndLogicOptions options;
    options.tcp_port = crest::harness::FreeLoopbackPort();
    options.listen_address = "127.0.0.1";
    options.bindings = std::move(bindings);
    // A factory, not a log: each call makes a log of its own, and the unique_ptr hands it to
    // whoever called.
    options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
    options.big_data.event_pause = std::chrono::milliseconds(0);
    options.big_data.resource_pause = std::chrono::milliseconds(0);
    return options;
}

FakeMainWndView::FakeMainWndView(const std::string& title) {
    // The handler reads logic_ anew for each message, so Attach can swap or clear the logic while
    // the window lives. Messages that arrive during creation already find logic_ null and take the
    // default path.
    window_ = std::make_unique<crest::win::MessageWindow>(
        crest::win::WindowSpec::Of("MainWnd", title), [this](crest::win::Message& m) {
            if (logic_ != nullptr) {
                bool handled = false;
                const crest::win::Lresult result = logic_->OnMessage(m, handled);
                // A result counts only together with the handled flag; otherwise it is dropped and
                // the same message goes on to the default procedure.
                if (handled) return result;
            }
            return crest::win::DefWindowProc(m);
        });
}

FakeMainWndView::~FakeMainWndView() = default;

// Only the flag changes, which IsConsoleVisible reads back; the real window is neither shown nor
// hidden.
void FakeMainWndView::ShowConsole(bool show) {
    visible_ = show;
    calls.Add(std::string("ShowConsole(") + (show ? "1" : "0") + ")");
}

void FakeMainWndView::SetOffTaskbar(bool off) {
    calls.Add(std::string("SetOffTaskbar(") + (off ? "1" : "0") + ")");
}

// The window stays alive after this, so a test can go on delivering messages to it.
void FakeMainWndView::CloseConsole(int result) {
    calls.Add("CloseConsole(" + std::to_string(result) + ")");
}

// Returns at once, with no modal loop. Text and owner are noted before an answer is looked up, so
// an unscripted prompt leaves its trace too. With prompt_answers {1, 0}, the first prompt gives 1,
// the second 0, and the third 0 because the list has run out.
int FakeMainWndView::ShowPrompt(crest::win::Hwnd owner, const std::string& text, int icon,
                                const std::string& confirm_text, const std::string& cancel_text,
                                int button_mode) {
    calls.Add("Prompt(" + text + ")");
    prompt_owners.push_back(owner);
    if (prompt_answers.empty()) return 0;
    const int answer = prompt_answers.front();
    prompt_answers.erase(prompt_answers.begin());
    return answer;
}

void FakeMainWndView::ShowPraise(crest::win::Hwnd owner, const std::string& name) {
    calls.Add("Praise(" + name + ")");
    praise_owners.push_back(owner);
}

// Uses up its own list, so scripted prompt answers never shift the logout answers. The owner is
// not kept, unlike that of a prompt.
int FakeMainWndView::ShowLogoutCard(crest::win::Hwnd, const LogoutCardRequest& card) {
    calls.Add("LogoutCard(" + card.user_id + "," + card.picture + ")");
    if (logout_answers.empty()) return 0;
    const int answer = logout_answers.front();
    logout_answers.erase(logout_answers.begin());
    return answer;
}

void FakeMainWndView::SelectTabPage(int page) {
    calls.Add("SelectTabPage(SwitchTab," + std::to_string(page) + ")");
}

void FakeMainWndView::SelectGroupTeachOption() { calls.Add("SelectOption(GroupTeachOpt)"); }

void FakeMainWndView::SetControlVisible(MainControl control, bool visible) {
    calls.Add("SetVisible(" + NameOf(control) + "," + (visible ? "1" : "0") + ")");
}

void FakeMainWndView::SetControlText(MainControl control, const std::string& text) {
    calls.Add("SetText(" + NameOf(control) + "," + text + ")");
}

void FakeMainWndView::SetControlAttribute(MainControl control, const std::string& name,
                                          const std::string& value) {
    calls.Add("SetAttribute(" + NameOf(control) + "," + name + "," + value + ")");
    attributes_[{control, name}] = value;
}

std::string FakeMainWndView::GetControlAttribute(MainControl control,
                                                 const std::string& name) const {
    const auto it = attributes_.find({control, name});
    return it == attributes_.end() ? std::string() : it->second;
}

void FakeMainWndView::SetClassEntries(const std::vector<ComboEntry>& entries, int selected) {
    std::string texts;
    for (const ComboEntry& e : entries) texts += (texts.empty() ? "" : "|") + e.text;
    calls.Add("Combo(ClassCombo," + texts + "," + std::to_string(selected) + ")");
}

// Puts itself in as the window's procedure from the initializer list and keeps the one it
// displaced, both for forwarding and for restoring.
PostedBegins::PostedBegins(crest::win::Hwnd window)
    : window_(window), previous_(crest::win::SetWindowProc(window, this)) {}

// Restores the procedure found at construction, whatever is installed by now. Several of these on
// one window must therefore be destroyed in reverse order of creation.
PostedBegins::~PostedBegins() { crest::win::SetWindowProc(window_, previous_); }

// A lesson start ends here with result 0 and never reaches the displaced procedure. If the window
// had none, other messages get the default handling.
crest::win::Lresult PostedBegins::Handle(crest::win::Message& m) {
    if (m.id == crest::comm::WM_BEGIN_CLASS_MSG) {
        ++count;
        return 0;
    }
    return previous_ ? previous_->Handle(m) : crest::win::DefWindowProc(m);
}

namespace {

// Prefixes each call with its area, so area "Login" and call "LoginTeacher" give
// "Login.LoginTeacher". It keeps the area pointer without copying the text, so the name must be a
// string that lasts, such as a literal.
class Recorder {
  public:
    Recorder(CallRecord& record, const char* area) : record_(record), area_(area) {}

  protected:
    void Note(const std::string& call) const { record_.Add(std::string(area_) + "." + call); }

  private:
    CallRecord& record_;
    const char* area_;
};

// The answers are copied at construction. Changing the test's struct afterwards has no effect; new
// areas have to be made for new answers.
class RecordingLogin final : public LoginArea, Recorder {
  public:
    RecordingLogin(CallRecord& r, const RecordingAnswers& a) : Recorder(r, "Login"), a_(a) {}
    void LoginTeacher() override { Note("LoginTeacher"); }
    bool CheckLoggedIn() override {
        Note("CheckLoggedIn");
        return a_.logged_in;
    }
    void ResetCourseState() override { Note("ResetCourseState"); }
    bool ReleaseLoginObject(int mode) override {
        Note("ReleaseLoginObject(" + std::to_string(mode) + ")");
        return true;
    }
    void OnClassChosen(const std::string& name) override { Note("OnClassChosen(" + name + ")"); }

  private:
    RecordingAnswers a_;
};

class RecordingMessaging final : public MessagingArea, Recorder {
  public:
    explicit RecordingMessaging(CallRecord& r) : Recorder(r, "Messaging") {}
    void StartMsgSubscriber() override { Note("StartMsgSubscriber"); }
    void SubscribeLiveCourse() override { Note("SubscribeLiveCourse"); }
    void StartInClassInfoThread() override { Note("StartInClassInfoThread"); }
    void DeleteInClassInfo() override { Note("DeleteInClassInfo"); }
    void StopMessaging() override { Note("StopMessaging"); }
    void BeginLiveCourseWatch(const std::string& server_time,
                              std::chrono::milliseconds period) override {
        // The period is written as a bare count of milliseconds, so 1500 ms shows as "1500".
        Note("BeginLiveCourseWatch(" + server_time + "," + std::to_string(period.count()) + ")");
    }
    void OnClockTimer() override { Note("OnClockTimer"); }
    void OnLiveSearchTimer() override { Note("OnLiveSearchTimer"); }
    void PromptLiveCourseDelay() override { Note("PromptLiveCourseDelay"); }
    void OnLiveCourseEnd() override { Note("OnLiveCourseEnd"); }
    void PptPageUp() override { Note("PptPageUp"); }
    void PptPageDown() override { Note("PptPageDown"); }
};

// Answers at once from its copied settings and remembers nothing, so a disconnect can succeed here
// without any earlier connect.
class RecordingChat final : public ChatArea, Recorder {
  public:
    RecordingChat(CallRecord& r, const RecordingAnswers& a) : Recorder(r, "Chat"), a_(a) {}
    bool RegisterChatAccount() override {
        Note("RegisterChatAccount");
        return a_.chat_connects;
    }
    bool DisconnectChat() override {
        Note("DisconnectChat");
        return a_.chat_disconnects;
    }

  private:
    RecordingAnswers a_;
};

class RecordingCast final : public CastArea, Recorder {
  public:
    explicit RecordingCast(CallRecord& r) : Recorder(r, "Cast") {}
    void OnScreenCastCommand(int code) override {
        Note("OnScreenCastCommand(" + std::to_string(code) + ")");
    }
    void SwitchPremiumRecording(int type) override {
        Note("SwitchPremiumRecording(" + std::to_string(type) + ")");
    }
    void OpenTabletWnd() override { Note("OpenTabletWnd"); }
};

// Keeps the console because opening the lecture calls back into it. The constructor merely stores
// the reference, so it can run before the console is ready for calls.
class RecordingLesson final : public LessonArea, Recorder {
  public:
    RecordingLesson(MainWndLogic& console, CallRecord& r, const RecordingAnswers& a)
        : Recorder(r, "Lesson"), console_(console), a_(a) {}
    void OnHostCommand(const std::string& text) override { Note("OnHostCommand(" + text + ")"); }
    void DispatchRemoteCommand(const std::string& word) override {
        Note("DispatchRemoteCommand(" + word + ")");
    }
    void OpenResourceSource(const std::string& source) override {
        Note("OpenResourceSource(" + source + ")");
    }
    void RecoverLastLesson() override { Note("RecoverLastLesson"); }
    void OpenBooth() override { Note("OpenBooth"); }
    void OnBoothImages() override { Note("OnBoothImages"); }
    void OnBoothClosed() override { Note("OnBoothClosed"); }
    // The owner and the file list are ignored, so the caller's list stays as it was.
    void AddLessonFiles(crest::win::Hwnd, const std::string& name,
                        std::vector<crest::FileItem>*) override {
        Note("AddLessonFiles(" + name + ")");
    }
    void OpenLectureScreen() override {
        Note("OpenLectureScreen");
        // The entry is recorded before the lecture runs, so it is visible during the lecture. With
        // run_lecture false the call stops at the record.
        if (a_.run_lecture) console_.RunLectureScreen();
    }
    void SelectBroadcastMode() override { Note("SelectBroadcastMode"); }
    void SelectGroupTeaching() override { Note("SelectGroupTeaching"); }
    void ShowResourcePending() override { Note("ShowResourcePending"); }

  private:
    MainWndLogic& console_;
    RecordingAnswers a_;
};

class RecordingExit final : public ExitArea, Recorder {
  public:
    explicit RecordingExit(CallRecord& r) : Recorder(r, "Exit") {}
    void ToggleLogin() override { Note("ToggleLogin"); }
    void Logout() override { Note("Logout"); }
    void LayoutQuickLinks() override { Note("LayoutQuickLinks"); }
    void OpenQuickLink(MainControl control) override {
        Note("OpenQuickLink(" + NameOf(control) + ")");
    }
    void ShutdownProgram(bool confirm) override {
        Note(std::string("ShutdownProgram(") + (confirm ? "1" : "0") + ")");
    }
};

class RecordingTools final : public ToolArea, Recorder {
  public:
    explicit RecordingTools(CallRecord& r) : Recorder(r, "Tools") {}
    void ShowDesktopBoard() override { Note("ShowDesktopBoard"); }
    void ToggleMoreSettings() override { Note("ToggleMoreSettings"); }
    void OpenHelp() override { Note("OpenHelp"); }
    void OpenRollCall() override { Note("OpenRollCall"); }
    void OpenInternet() override { Note("OpenInternet"); }
    void OpenCampusNetwork() override { Note("OpenCampusNetwork"); }
    void OpenTextbookLibrary() override { Note("OpenTextbookLibrary"); }
    void OpenWebLink(MainControl control) override { Note("OpenWebLink(" + NameOf(control) + ")"); }
    void OpenEBoard() override { Note("OpenEBoard"); }
    void OpenSignalSource() override { Note("OpenSignalSource"); }
    void OpenDeviceManagement() override { Note("OpenDeviceManagement"); }
};

}  // namespace

// All seven areas are filled and write into one record, which keeps the order of calls across
// areas. `answers` is copied where needed, so a temporary will do.
ConsoleAreas MakeRecordingAreas(MainWndLogic& console, CallRecord& record,
                                const RecordingAnswers& answers) {
    ConsoleAreas areas;
    areas.login = std::make_unique<RecordingLogin>(record, answers);
    areas.messaging = std::make_unique<RecordingMessaging>(record);
    areas.chat = std::make_unique<RecordingChat>(record, answers);
    areas.cast = std::make_unique<RecordingCast>(record);
    areas.lesson = std::make_unique<RecordingLesson>(console, record, answers);
    areas.exit = std::make_unique<RecordingExit>(record);
    areas.tools = std::make_unique<RecordingTools>(record);
    return areas;
}

// The limit is measured on steady_clock, so it expires even while a manual clock holds the window
// timers still. The condition is asked after each round of messages, and at least once even with a
// limit of zero.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        crest::win::ProcessPendingMessages();
        if (done()) return true;
        // Leaves other threads time to post without spinning at full load.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A last round, so that messages which came in during the final sleep still count before the
    // answer is given.
    crest::win::ProcessPendingMessages();
    return done();
}

// Makes one pass without waiting; work that another thread has yet to post needs PumpUntil.
void Pump() { crest::win::ProcessPendingMessages(); }

}  // namespace lectern::testing
