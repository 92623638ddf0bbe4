#pragma once
// Test support for the lecture screen's logic, without widgets:
//   LectureRecord     one CallLog that every double below writes to, so a
//                     test sees the order of the calls across them;
//   LoggingBindings   the console's recording bindings that also write the
//                     calls the lecture screen makes to the record;
//   RecordingServices the lecture screen's services as recorders (hub,
//                     reporter, waiting box, stand-in controller, prompts
//                     answered from a list);
//   LectureConsole    the shared stand-in console with those bindings;
//   FakeClassWndView  the lecture window as plain windows: the tool windows
//                     are titled windows of the window layer (their private
//                     messages recorded as "<title> got <id>"), the strip
//                     and the skin controls record what they were asked.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/call_log.h"
#include "console/recording_bindings.h"
#include "console/stand_in_console.h"
#include "lecture/class_wnd_view.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_reporter.h"
#include "lecture/lecture_services.h"
#include "lecture/standin_controller.h"
#include "platform/win/message_window.h"

namespace lectern::testing {

class LoggingBindings : public RecordingBindings {
  public:
    explicit LoggingBindings(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void CallShowEBoardWnd(Hwnd owner, const std::string& mode, const std::string& folder,
                           ThreadId net_thread) override;
    void CallCloseEBoardWnd() override;
    void CallShowEPenWnd() override;
    void CallHideEPenWnd() override;
    void CallClearScreen() override;
    // "bindings.CallUpLoadClassFile(<names joined by '|'>)"
    void CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                             const std::string& ftp_user, const std::string& ftp_password,
                             const std::string& teacher_id, const std::string& class_name,
                             const std::vector<crest::FileItem>& files) override;

  private:
    std::shared_ptr<CallLog> log_;
};

// The stand-in console with the logging bindings.
class LectureConsole : public StandInConsole {
  public:
    explicit LectureConsole(std::shared_ptr<CallLog> log) : logging(std::move(log)) {}
    LoggingBindings logging;
    ShellBindings& Bindings() override { return logging; }
};

struct RecordingServices {
    explicit RecordingServices(std::shared_ptr<CallLog> log);
    std::shared_ptr<RecordingLectureHub> hub;
    std::shared_ptr<RecordingLectureReporter> reporter;
    std::shared_ptr<RecordingWaitingBox> waiting;
    std::shared_ptr<StandInControllerFactory> screens;
    std::shared_ptr<std::vector<bool>> answers;  // the prompts' answers, in order
    LectureServices services;
};

// Records "strip.UpdateLayout(<path>, <show>)", "strip.SetResourceCount(<n>)"
// and "strip.SetPageLabel(<text>)".
class FakeLowerRightStrip : public LowerRightStrip {
  public:
    explicit FakeLowerRightStrip(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void UpdateLayout(const std::string& path, bool show) override;
    void SetResourceCount(int count) override;
    void SetPageLabel(const std::string& text) override;

  private:
    std::shared_ptr<CallLog> log_;
};

class FakeClassWndView : public ClassWndView {
  public:
    explicit FakeClassWndView(std::shared_ptr<CallLog> log);
    ~FakeClassWndView() override;

    // What the skin and the layer can do.
    bool has_class_layout = true;
    bool has_empty_tips = true;
    int fail_tool_window = -1;  // the index of a tool window that cannot be made

    // What the window holds now.
    std::string class_layout_colour = "skin";
    Point empty_tips_pos;
    bool empty_tips_shown = true;
    bool lecture_shown = false;
    bool lecture_closed = false;
    Rect lecture_rect;
    struct Tool {
        std::unique_ptr<crest::win::MessageWindow> window;
        Rect rect;
        bool topmost = false;
        bool shown = false;
        crest::win::Hwnd owner = 0;
    };
    std::array<Tool, 4> tools;
    const Tool& tool(ToolWindow which) const { return tools[static_cast<int>(which)]; }

    // ClassWndView; each call is also recorded as "view.<Name>(...)".
    crest::win::Hwnd Window() const override { return window_->hwnd(); }
    void ShowLecture(bool show) override;
    void PlaceLecture(const Rect& rect) override;
    void CloseLecture() override;
    bool CreateToolWindow(ToolWindow which, crest::win::Hwnd owner, const Rect& rect) override;
    crest::win::Hwnd ToolWindowHandle(ToolWindow which) const override;
    void PlaceToolWindow(ToolWindow which, const Rect& rect, bool topmost, bool show) override;
    void ShowToolWindow(ToolWindow which, bool show) override;
    void CloseToolWindow(ToolWindow which) override;
    LowerRightStrip* LowerRight() override;
    bool FindClassLayout() override;
    bool FindEmptyTips() override;
    void SetClassLayoutColour(const std::string& colour) override;
    void SetEmptyTipsPos(Point pos) override;
    void ShowEmptyTips(bool show) override;

  private:
    std::shared_ptr<CallLog> log_;
    std::unique_ptr<crest::win::MessageWindow> window_;
    FakeLowerRightStrip strip_;
};

const char* ToolWindowTitle(ToolWindow which);
std::string RectText(const Rect& r);

// The calls in `log` that start with one of `prefixes`, in order.
std::vector<std::string> CallsStartingWith(const CallLog& log,
                                           const std::vector<std::string>& prefixes);

}  // namespace lectern::testing
