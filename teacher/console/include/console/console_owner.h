#pragma once
// The console as the other parts of the teacher program reach it: the
// lecture screen and its tool windows, the console's own areas (login,
// messaging, chat, screen cast, commands, exit, tools) and their tests. It
// gives the shared members and the few operations that other parts call.
// The console (CMainWnd, through its logic) implements it; tests of other
// areas use StandInConsole (stand_in_console.h). The hub reaches its own
// fields through comm::HubOwner, which the console implements too.
//
// Everything here is for the UI thread, except where ConsoleState says how
// another thread may read.

#include <memory>
#include <string>
#include <vector>

#include "comm/classroom_state.h"
#include "comm/file_item.h"
#include "console/console_state.h"
#include "platform/win/types.h"

namespace crest::comm {
class CCommunicate;
}

namespace lectern {

class CBigData;
class LectureScreen;
class RecordPanel;
class ShellBindings;

class ConsoleOwner {
  public:
    virtual ~ConsoleOwner() = default;

    // ---- members ----
    virtual ConsoleState& Console() = 0;
    // The classroom fields the hub shares (HubOwner::State()).
    virtual crest::comm::ClassroomState& Classroom() = 0;
    // The console's window; 0 before it exists.
    virtual crest::win::Hwnd ConsoleWindow() const = 0;
    // The hub (m_pCommunicate); null before the start-up made it and after the exit.
    virtual crest::comm::CCommunicate* Hub() = 0;
    // The teaching-event reporter (m_pBigData); null before the start-up made it.
    virtual CBigData* BigData() = 0;
    // The class module, subject tools, group view and helper bindings (m_hDeskpanel, m_viewdeck).
    virtual ShellBindings& Bindings() = 0;
    // The message thread that the class module's and subject tools' windows post to
    // (m_nNetThreadId).
    virtual crest::win::ThreadId NetThreadId() const = 0;
    // The lecture screen while it runs (m_pClassWnd); null otherwise.
    virtual LectureScreen* ClassWnd() = 0;
    // The class recording panel (m_pRecordWnd); null when there is none.
    virtual RecordPanel* RecordWnd() = 0;
    // Keeps the recording panel (null lets it go).
    virtual void SetRecordWnd(std::unique_ptr<RecordPanel> panel) = 0;

    // ---- operations ----
    virtual void ShowConsole(bool show) = 0;
    // True when a user is logged in; otherwise prompts "请先登录！" and answers false.
    virtual bool CheckLoggedIn() = 0;
    // Lets the teacher pick more materials during the lesson; the picked
    // files are appended to `files`, which the caller owns and keeps alive.
    virtual void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                                std::vector<crest::FileItem>* files) = 0;
    // Starts the short thread that publishes the in-class information.
    virtual void StartInClassInfoThread() = 0;
    // Logs in when nobody is logged in, logs out otherwise.
    virtual void ToggleLogin() = 0;
    // The exit sequence, asking first when `confirm`.
    virtual void ShutdownProgram(bool confirm) = 0;
};

}  // namespace lectern
