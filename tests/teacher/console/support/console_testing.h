#pragma once
// Test support for the console's logic and its areas, without widgets:
//   FakeMainWndView  a plain window standing for the console's skinned one;
//                    messages reach the logic as they would from CMainWnd,
//                    and what the logic asks of the window is recorded.
//   RecordingAreas   every area of the console as a recorder, so a test sees
//                    which area call a table row or a start-up step made.
//   PostedBegins     counts the lesson starts posted to the console's window.
// An area's own tests take RecordingAreas and replace their area by the real one.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/call_log.h"
#include "console/console_areas.h"
#include "console/main_wnd_logic.h"
#include "console/main_wnd_view.h"
#include "platform/win/message_window.h"

namespace lectern::testing {

using CallRecord = CallLog;

// The skins' name of a control ("BkControl"), as the recorded calls write it.
std::string NameOf(MainControl control);

class FakeMainWndView : public MainWndView {
  public:
    explicit FakeMainWndView(const std::string& title = "Aulora");
    ~FakeMainWndView() override;

    // Messages of the window go to this logic from now on.
    void Attach(MainWndLogic* logic) { logic_ = logic; }

    // The answers of the prompts, in order (1 confirmed); then 0.
    std::vector<int> prompt_answers;
    // The answers of the logout card, in order (1 logs out); then 0.
    std::vector<int> logout_answers;
    // The owner of each prompt shown, in order.
    std::vector<crest::win::Hwnd> prompt_owners;
    // The owner of each praise pop-up, in order ("Praise(<name>)" is recorded).
    std::vector<crest::win::Hwnd> praise_owners;
    // What the logic asked: "ShowConsole(1)", "Prompt(<text>)", "SetOffTaskbar(1)",
    // "SelectTabPage(SwitchTab,1)", "SelectOption(GroupTeachOpt)",
    // "Combo(ClassCombo,<text>|...,<selected>)", "CloseConsole(1)", "TrayMenu", "BringToFront".
    CallRecord calls;

    crest::win::Hwnd Window() const override { return window_->hwnd(); }
    void ShowConsole(bool show) override;
    bool IsConsoleVisible() const override { return visible_; }
    void BringToFront() override { calls.Add("BringToFront"); }
    void SetOffTaskbar(bool off) override;
    void CloseConsole(int result) override;
    int ShowPrompt(crest::win::Hwnd owner, const std::string& text, int icon,
                   const std::string& confirm_text, const std::string& cancel_text,
                   int button_mode) override;
    void PopupTrayMenu() override { calls.Add("TrayMenu"); }
    void ShowPraise(crest::win::Hwnd owner, const std::string& name) override;
    // Answers from logout_answers in order, then 0; records "LogoutCard(<id>,<picture>)".
    int ShowLogoutCard(crest::win::Hwnd owner, const LogoutCardRequest& card) override;
    void RemoveTrayIcon() override { calls.Add("RemoveTrayIcon"); }
    void SelectTabPage(int page) override;
    void SelectGroupTeachOption() override;
    void SetClassEntries(const std::vector<ComboEntry>& entries, int selected) override;
    void SetControlVisible(MainControl control, bool visible) override;
    void SetControlText(MainControl control, const std::string& text) override;
    void SetControlAttribute(MainControl control, const std::string& name,
                             const std::string& value) override;
    // What SetControlAttribute set last.
    std::string GetControlAttribute(MainControl control, const std::string& name) const override;

  private:
    std::unique_ptr<crest::win::MessageWindow> window_;
    MainWndLogic* logic_ = nullptr;
    bool visible_ = false;
    std::map<std::pair<MainControl, std::string>, std::string> attributes_;
};

// What the recording areas answer and do beyond recording.
struct RecordingAnswers {
    bool logged_in = false;     // CheckLoggedIn
    bool chat_connects = true;  // RegisterChatAccount
    bool chat_disconnects = true;
    bool run_lecture = true;  // OpenLectureScreen runs the registered lecture screen
};

// Console options for a test on loopback: a free classroom port on
// 127.0.0.1, `bindings`, a communication log that writes nowhere, and no
// pauses between the platform reports.
MainWndLogicOptions LoopbackOptions(std::shared_ptr<ShellBindings> bindings);

// Areas that record "<Area>.<Call>(<args>)" into `record`.
ConsoleAreas MakeRecordingAreas(MainWndLogic& console, CallRecord& record,
                                const RecordingAnswers& answers = {});

// Counts the lesson starts (WM_BEGIN_CLASS_MSG) posted to a window and keeps
// them from it (on the console's they would run the lecture screen); other
// messages go on to the window's proc.
class PostedBegins final : public crest::win::WindowProc {
  public:
    explicit PostedBegins(crest::win::Hwnd window);
    ~PostedBegins() override;
    crest::win::Lresult Handle(crest::win::Message& m) override;
    int count = 0;

  private:
    crest::win::Hwnd window_;
    crest::win::WindowProc* previous_;
};

// Runs posted messages and timers of the calling thread until `done` or
// `limit` passes; the last answer of `done`. The default is generous: it
// ends as soon as `done` holds, and a loaded machine may take long.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60));
// Runs what is queued for the calling thread now.
void Pump();

}  // namespace lectern::testing
