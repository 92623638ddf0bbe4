#pragma once
// A console for tests of the parts that use it (the lecture screen and its
// tool windows, the console's areas): the real shared members, recording
// bindings, and a record of the operations called on it. Tests set the hub,
// the reporter, the lecture screen and the answers they need.
//
//   lectern::StandInConsole console;
//   console.Console().login.m_bLoggedIn = true;
//   console.MakeWindow("Aulora");       // posts to the console are recorded
//   ... run the code under test with `console` as its ConsoleOwner ...
//   EXPECT_EQ(console.Calls(), (std::vector<std::string>{"CheckLoggedIn"}));

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/hub_owner.h"
#include "console/console_owner.h"
#include "console/lecture_screen.h"
#include "console/recording_bindings.h"
#include "platform/win/message_window.h"

namespace lectern {

class StandInConsole : public ConsoleOwner, public crest::comm::HubOwner {
  public:
    StandInConsole();
    ~StandInConsole() override;

    // A window titled `title` (a console title: "Aulora" or
    // "CorvelBrightdesk") whose messages are recorded, with a text payload.
    crest::win::Hwnd MakeWindow(const std::string& title);

    struct Posted {
        crest::win::MessageId id = 0;
        crest::win::Wparam wparam = 0;
        crest::win::Lparam lparam = 0;
        std::string text;  // the payload when it is a text
    };
    std::vector<Posted> Messages() const;
    // The operations called so far: "ShowConsole(1)", "CheckLoggedIn",
    // "AddLessonFiles(<name>)", "StartInClassInfoThread", "ToggleLogin",
    // "ShutdownProgram(1)", oldest first.
    std::vector<std::string> Calls() const;

    // What the operations answer and do.
    bool logged_in = false;                     // CheckLoggedIn's answer when set
    std::vector<crest::FileItem> picked_files;  // what AddLessonFiles appends
    crest::comm::CCommunicate* hub = nullptr;
    CBigData* big_data = nullptr;
    LectureScreen* class_wnd = nullptr;
    crest::win::ThreadId net_thread = 0;
    RecordingBindings bindings;

    // ConsoleOwner
    ConsoleState& Console() override { return console_; }
    crest::comm::ClassroomState& Classroom() override { return classroom_; }
    crest::win::Hwnd ConsoleWindow() const override;
    crest::comm::CCommunicate* Hub() override { return hub; }
    CBigData* BigData() override { return big_data; }
    ShellBindings& Bindings() override { return bindings; }
    crest::win::ThreadId NetThreadId() const override { return net_thread; }
    LectureScreen* ClassWnd() override { return class_wnd; }
    RecordPanel* RecordWnd() override { return record_wnd_.get(); }
    void SetRecordWnd(std::unique_ptr<RecordPanel> panel) override;
    void ShowConsole(bool show) override;
    bool CheckLoggedIn() override;
    void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                        std::vector<crest::FileItem>* files) override;
    void StartInClassInfoThread() override;
    void ToggleLogin() override;
    void ShutdownProgram(bool confirm) override;

    // HubOwner
    crest::comm::ClassroomState& State() override { return classroom_; }
    // The server version and "ZmqSend" of Console().platform.
    crest::comm::ServiceContext MessagingService() override;
    // The user of Console().login, the room of Console().platform.
    crest::comm::TeacherStartFields TeacherStart() override;
    void NotifyViewdeck(const std::string& group_form) override;
    void OnQuestionFinished() override;

  private:
    void Record(std::string call);

    ConsoleState console_;
    crest::comm::ClassroomState classroom_;
    std::unique_ptr<RecordPanel> record_wnd_;
    std::unique_ptr<crest::win::MessageWindow> window_;
    mutable std::mutex mutex_;  // guards calls_ and messages_
    std::vector<std::string> calls_;
    std::vector<Posted> messages_;
};

}  // namespace lectern
