/*
 * Writes the calls of the lecture screen's logic as text into one shared CallLog, so that a test
 * can compare their order across the bindings, the strip and the view. The logging bindings write
 * their line first and then pass the call to RecordingBindings, which keeps the arguments. The
 * view also holds state the tests read back, and backs its tool windows with real plain windows,
 * so that handles, owners and sent messages work. Some of its methods change state without writing
 * a line, so a test on those must look at the fields.
 */
#include "lecture_testing.h"

#include "platform/win/window.h"

namespace lectern::testing {

namespace win = crest::win;

// Only the mode goes into the line. The owner, the folder and the thread are found through the
// base class's record.
void LoggingBindings::CallShowEBoardWnd(Hwnd owner, const std::string& mode,
                                        const std::string& folder, ThreadId net_thread) {
    log_->Add("bindings.CallShowEBoardWnd(" + mode + ")");
    RecordingBindings::CallShowEBoardWnd(owner, mode, folder, net_thread);
}

void LoggingBindings::CallCloseEBoardWnd() {
    log_->Add("bindings.CallCloseEBoardWnd");
    RecordingBindings::CallCloseEBoardWnd();
}

void LoggingBindings::CallShowEPenWnd() {
    log_->Add("bindings.CallShowEPenWnd");
    RecordingBindings::CallShowEPenWnd();
}

void LoggingBindings::CallHideEPenWnd() {
    log_->Add("bindings.CallHideEPenWnd");
    RecordingBindings::CallHideEPenWnd();
}

void LoggingBindings::CallClearScreen() {
    log_->Add("bindings.CallClearScreen");
    RecordingBindings::CallClearScreen();
}

void LoggingBindings::CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                                          const std::string& ftp_user,
                                          const std::string& ftp_password,
                                          const std::string& teacher_id,
                                          const std::string& class_name,
                                          const std::vector<crest::FileItem>& files) {
    // The separator goes in front of each name once there is text before it: "a.ppt" and "b.mp4"
    // give "a.ppt|b.mp4", and no files give empty parentheses. The account data stays out of the
    // line.
    std::string names;
    for (const crest::FileItem& f : files) names += (names.empty() ? "" : "|") + f.Name;
    log_->Add("bindings.CallUpLoadClassFile(" + names + ")");
    RecordingBindings::CallUpLoadClassFile(web_base, ftp_url, ftp_user, ftp_password, teacher_id,
                                           class_name, files);
}

// The log is copied into each recorder and not moved, because the body needs it once more for the
// prompts. The recorders are kept twice: in `services` for the screen, and under their own types
// for the test, which can thus reach things like screens->flags().
RecordingServices::RecordingServices(std::shared_ptr<CallLog> log)
    : hub(std::make_shared<RecordingLectureHub>(log)),
      reporter(std::make_shared<RecordingLectureReporter>(log)),
      waiting(std::make_shared<RecordingWaitingBox>(log)),
      screens(std::make_shared<StandInControllerFactory>(log)),
      answers(std::make_shared<std::vector<bool>>()) {
    services.hub = hub;
    services.reporter = reporter;
    services.waiting = waiting;
    services.screens = screens;
    services.prompts = ScriptedPrompts(log, answers);
}

void FakeLowerRightStrip::UpdateLayout(const std::string& path, bool show) {
    log_->Add("strip.UpdateLayout(" + path + ", " + (show ? "1" : "0") + ")");
}

void FakeLowerRightStrip::SetResourceCount(int count) {
    log_->Add("strip.SetResourceCount(" + std::to_string(count) + ")");
}

void FakeLowerRightStrip::SetPageLabel(const std::string& text) {
    log_->Add("strip.SetPageLabel(" + text + ")");
}

// The titles stand in the order of ToolWindow's values, which also index the view's `tools`. A
// value added or moved in the enum needs the same change here, since the index is not checked.
const char* ToolWindowTitle(ToolWindow which) {
    static const char* const titles[] = {"ClassLogoWnd", "ClassLowerLeftWnd", "ClassLowerRightWnd",
                                         "ClassRightMiddleWnd"};
    return titles[static_cast<int>(which)];
}

// Gives "x,y WxH", for example "288,162 1344x756"; tests compare this text, so its format is part
// of their expectations.
std::string RectText(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The parameter is moved from in the first initialiser, so strip_ takes the member log_ instead.
// That works because log_ is declared before strip_.
FakeClassWndView::FakeClassWndView(std::shared_ptr<CallLog> log)
    : log_(std::move(log)),
      window_(std::make_unique<win::MessageWindow>(
          win::WindowSpec::Of("课堂讲解", "课堂讲解"),
          [](win::Message& m) { return win::DefWindowProc(m); })),
      strip_(log_) {}

FakeClassWndView::~FakeClassWndView() = default;

void FakeClassWndView::ShowLecture(bool show) {
    log_->Add(std::string("view.ShowLecture(") + (show ? "1" : "0") + ")");
    lecture_shown = show;
}

void FakeClassWndView::PlaceLecture(const Rect& rect) {
    log_->Add("view.PlaceLecture(" + RectText(rect) + ")");
    lecture_rect = rect;
    // Placing the lecture also shows it, so no separate ShowLecture call has to follow.
    lecture_shown = true;
}

// Only notes the request. The plain window stays, so Window() goes on giving a live handle after
// it.
void FakeClassWndView::CloseLecture() {
    log_->Add("view.CloseLecture");
    lecture_closed = true;
}

bool FakeClassWndView::CreateToolWindow(ToolWindow which, win::Hwnd owner, const Rect& rect) {
    const int i = static_cast<int>(which);
    log_->Add(std::string("view.CreateToolWindow(") + ToolWindowTitle(which) + ")");
    // Comes after the log line, so a failed attempt is recorded too, and the slot is left as it
    // was. The default of -1 matches no index, so every creation goes through.
    if (i == fail_tool_window) return false;
    win::WindowSpec spec = win::WindowSpec::Of(ToolWindowTitle(which), ToolWindowTitle(which));
    spec.owner = owner;
    const std::string title = ToolWindowTitle(which);
    // The title is captured by value because the handler outlives this call. `this` may be held
    // because the view owns the window.
    tools[i].window = std::make_unique<win::MessageWindow>(spec, [this, title](win::Message& m) {
        // Private messages start at kWmUser; lower ids belong to the system and would only fill
        // the log. An id of 2058 sent to the logo window is written as "ClassLogoWnd got 2058".
        if (m.id >= win::kWmUser) log_->Add(title + " got " + std::to_string(m.id));
        return win::DefWindowProc(m);
    });
    tools[i].rect = rect;
    tools[i].topmost = true;
    tools[i].shown = false;
    tools[i].owner = owner;
    return true;
}

win::Hwnd FakeClassWndView::ToolWindowHandle(ToolWindow which) const {
    const Tool& t = tool(which);
    return t.window ? t.window->hwnd() : 0;
}

void FakeClassWndView::PlaceToolWindow(ToolWindow which, const Rect& rect, bool topmost,
                                       bool show) {
    Tool& t = tools[static_cast<int>(which)];
    // Placing a window that does not exist leaves neither a line nor a change, so a line in the
    // log proves that the window was there.
    if (!t.window) return;
    log_->Add(std::string("view.Place(") + ToolWindowTitle(which) + ", " + RectText(rect) + ", " +
              (topmost ? "topmost" : "not topmost") + ")");
    t.rect = rect;
    t.topmost = topmost;
    t.shown = show;
}

void FakeClassWndView::ShowToolWindow(ToolWindow which, bool show) {
    Tool& t = tools[static_cast<int>(which)];
    // Changes the state without a line in the log; tests have to read `shown`.
    if (t.window) t.shown = show;
}

void FakeClassWndView::CloseToolWindow(ToolWindow which) {
    log_->Add(std::string("view.Close(") + ToolWindowTitle(which) + ")");
    // Only the window goes. The slot keeps its last rect, owner and flags, so `window` is what
    // tells whether the tool window still exists. The line is written even when there was none.
    tools[static_cast<int>(which)].window.reset();
}

LowerRightStrip* FakeClassWndView::LowerRight() {
    // The strip object lives as long as the view, but it is offered only while the lower right
    // window exists.
    return tool(ToolWindow::kLowerRight).window ? &strip_ : nullptr;
}

bool FakeClassWndView::FindClassLayout() { return has_class_layout; }
bool FakeClassWndView::FindEmptyTips() { return has_empty_tips; }

void FakeClassWndView::SetClassLayoutColour(const std::string& colour) {
    log_->Add("view.SetClassLayoutColour(" + colour + ")");
    class_layout_colour = colour;
}

void FakeClassWndView::SetEmptyTipsPos(Point pos) {
    log_->Add("view.SetEmptyTipsPos(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")");
    empty_tips_pos = pos;
}

void FakeClassWndView::ShowEmptyTips(bool show) { empty_tips_shown = show; }

std::vector<std::string> CallsStartingWith(const CallLog& log,
                                           const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& call : log.Calls())
        for (const std::string& prefix : prefixes)
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
                break;
            }
    return out;
}

}  // namespace lectern::testing
