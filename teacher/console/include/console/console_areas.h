#pragma once
// The console's areas: what the rows of its control, message and timer
// tables and the steps of its start-up call beyond the frame itself. Each
// area is one interface; the console holds one object of each, made by
// MakeConsoleAreas. An area that is not built yet is a seam: it logs the
// call and does nothing (console_area_seams.cpp), except where its comment
// says what the seam keeps doing meanwhile.
//
// Every call comes on the UI thread. An area reaches the console through the
// MainWndLogic it was made with.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "comm/client_handlers.h"
#include "comm/file_item.h"
#include "console/main_wnd_control.h"
#include "platform/win/types.h"

namespace crest::comm {
class CCommunicate;
}

namespace lectern {

class MainWndLogic;

// Login, the user's identity and the course, class and schedule panel.
class LoginArea {
  public:
    virtual ~LoginArea() = default;
    // The login of ToggleLogin while nobody is logged in.
    virtual void LoginTeacher() = 0;
    // True while a user is logged in; else prompts "请先登录！" and answers false.
    virtual bool CheckLoggedIn() = 0;
    // Empties the login, course and class state (a start-up step).
    virtual void ResetCourseState() = 0;
    // Lets the login component's object go: mode 1 logs the user out of the
    // platform first, mode 2 does so unless the user is an administrator,
    // any other mode does not. Nothing without an object. True.
    virtual bool ReleaseLoginObject(int mode) = 0;
    // Reloads the last-course area (the logout).
    virtual void GetLastCourseInfo() {}
    // "itemselect" of "ClassCombo" with the chosen entry's text.
    virtual void OnClassChosen(const std::string& class_name) = 0;
};

// The messaging service's subscriptions, the in-class information and the
// live-course watch with its page flips.
class MessagingArea {
  public:
    virtual ~MessagingArea() = default;
    virtual void StartMsgSubscriber() = 0;   // platform 5101
    virtual void SubscribeLiveCourse() = 0;  // platforms above 5200
    virtual void StartInClassInfoThread() = 0;
    // Removes the in-class information from the platform (the exit).
    virtual void DeleteInClassInfo() = 0;
    // The exit: the service's notices are dropped from now on and the
    // ZeroMQ subscriber is stopped; logs "关闭推送！".
    virtual void StopMessaging() = 0;
    // A live course was found: its watch starts over on the server's time,
    // timer 2 with `period` and timer 3 (the chat) with 100 ms.
    virtual void BeginLiveCourseWatch(const std::string& server_time,
                                      std::chrono::milliseconds period) = 0;
    virtual void OnClockTimer() = 0;       // timer 2
    virtual void OnLiveSearchTimer() = 0;  // timer 5
    virtual void PromptLiveCourseDelay() = 0;
    virtual void OnLiveCourseEnd() = 0;
    // The page keys while the group-teaching option is on.
    virtual void PptPageUp() = 0;
    virtual void PptPageDown() = 0;
};

// The chat server connection of a live course (timers 3 and 4).
class ChatArea {
  public:
    virtual ~ChatArea() = default;
    // Prepares the teacher's chat account and starts its registration, after
    // which the chat client logs in; true once started.
    virtual bool RegisterChatAccount() = 0;
    // True when disconnected.
    virtual bool DisconnectChat() = 0;
};

// Screen cast, tablet pairing and the premium recording.
class CastArea {
  public:
    virtual ~CastArea() = default;
    // WM_SCREEN_CAST_MSG: 1 prepare, 2 show, 3 hide.
    virtual void OnScreenCastCommand(int code) = 0;
    // Type 1 starts (or repeats the start of) the premium recording, type 2
    // stops it; m_nPremiumState follows.
    virtual void SwitchPremiumRecording(int type) = 0;
    virtual void OpenTabletWnd() = 0;
    // The tablet handlers the start-up gives the hub it made; null keeps the
    // hub's defaults.
    virtual std::unique_ptr<crest::comm::TabletHandlers> MakeTabletHandlers(
        crest::comm::CCommunicate& hub) {
        return nullptr;
    }
    // The exit: when both cast windows exist, stops the receiver, closes them
    // and tells the tablet to disconnect.
    virtual void CloseScreenCast() {}
};

// Host and remote commands, lesson materials and the video booth, the
// lecture switch and the teaching modes.
class LessonArea {
  public:
    virtual ~LessonArea() = default;
    virtual void OnHostCommand(const std::string& text) = 0;
    virtual void DispatchRemoteCommand(const std::string& word) = 0;
    // The material source of a source button ("教学方案", "本地电脑", "U盘", "录播中心").
    virtual void OpenResourceSource(const std::string& source) = 0;
    // The host command "BeginClass": the chosen materials are fetched into
    // the PC folder and the lesson begins.
    virtual void StartMaterialDownload() {}
    virtual void RecoverLastLesson() = 0;
    virtual void OpenBooth() = 0;
    virtual void OnBoothImages() = 0;
    virtual void OnBoothClosed() = 0;
    virtual void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                                std::vector<crest::FileItem>* files) = 0;
    // Uploads the materials, records the lesson, runs the lecture screen
    // modally (MainWndLogic::RunLectureScreen) and saves the lesson after it.
    virtual void OpenLectureScreen() = 0;
    virtual void SelectBroadcastMode() = 0;
    virtual void SelectGroupTeaching() = 0;
    virtual void ShowResourcePending() = 0;
};

// The login card, logout, quick links and the exit sequence.
class ExitArea {
  public:
    virtual ~ExitArea() = default;
    // Logs out when logged in, else logs in (LoginArea::LoginTeacher).
    virtual void ToggleLogin() = 0;
    virtual void Logout() = 0;
    // Lays out the quick-link buttons (a creation step).
    virtual void LayoutQuickLinks() = 0;
    // One of the quick links (kQuickLinkButtons), clicked.
    virtual void OpenQuickLink(MainControl control) = 0;
    // The seam keeps the program's present exit: it asks first when
    // `confirm`, then empties "Working", starts the folder cleaner, shuts
    // the embedded browser down, closes the screen cast, stops the
    // classroom, writes the last communication-log line, closes the logs (when asked to), removes
    // the key filter, closes the console and ends the program.
    virtual void ShutdownProgram(bool confirm) = 0;
};

// The settings windows, the signal-source window and the tool buttons.
class ToolArea {
  public:
    virtual ~ToolArea() = default;
    virtual void ShowDesktopBoard() = 0;    // "minBtn"
    virtual void ToggleMoreSettings() = 0;  // "setBtn"
    virtual void OpenHelp() = 0;
    virtual void OpenRollCall() = 0;
    virtual void OpenInternet() = 0;
    virtual void OpenCampusNetwork() = 0;
    virtual void OpenTextbookLibrary() = 0;
    // One of the textbook links (kTextbookButtons), clicked.
    virtual void OpenWebLink(MainControl control) = 0;
    virtual void OpenEBoard() = 0;
    virtual void OpenSignalSource() = 0;
    // Starts the device-management program and then timer 6.
    virtual void OpenDeviceManagement() = 0;
};

struct ConsoleAreas {
    std::unique_ptr<LoginArea> login;
    std::unique_ptr<MessagingArea> messaging;
    std::unique_ptr<ChatArea> chat;
    std::unique_ptr<CastArea> cast;
    std::unique_ptr<LessonArea> lesson;
    std::unique_ptr<ExitArea> exit;
    std::unique_ptr<ToolArea> tools;
};

// The areas the program runs with.
ConsoleAreas MakeConsoleAreas(MainWndLogic& console);

}  // namespace lectern
