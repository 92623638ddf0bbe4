/*
 * Runs the lecture window from opening to exit: it creates the four tool strips, opens the
 * lesson's first material and moves the lecture between the class and the desktop. The window
 * itself is reached through the view, while materials go to the content controller in screen_,
 * which exists only between a completed strip creation in InitWindow and ExitClass. For that
 * reason the methods here test screen_ before using it. Strip positions are worked out anew from
 * the global screen size and the current material's path, so those must be up to date before
 * PlaceToolWindows runs.
 */
#include "lecture/class_wnd_logic.h"

#include <glog/logging.h>

#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "console/lecture_screen.h"
#include "console/shell_bindings.h"
#include "lecture/lecture_geometry.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_reporter.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;

// The strips that are shown, hidden and closed together, in this order. A new strip also needs a
// case in ToolWindowName, a start rectangle in InitWindow and a line in PlaceToolWindows.
constexpr ToolWindow kToolWindows[] = {ToolWindow::kLogo, ToolWindow::kLowerLeft,
                                       ToolWindow::kLowerRight, ToolWindow::kRightBar};
constexpr win::MessageId kToolbarRefreshMsg = 2068;

const char* ToolWindowName(ToolWindow which) {
    switch (which) {
        case ToolWindow::kLogo:
            return crest::titles::kClassLogo;
        case ToolWindow::kLowerLeft:
            return crest::titles::kClassLowerLeft;
        case ToolWindow::kLowerRight:
            return crest::titles::kClassLowerRight;
        case ToolWindow::kRightBar:
            return crest::titles::kClassRightBar;
    }
    // Reached only for a value outside the four cases; the name is used just for the log.
    return "";
}

}  // namespace

ClassWndLogic::ClassWndLogic(ConsoleOwner& console, LectureServices& services, ClassWndView& view)
    : console_(console), services_(services), view_(view) {}

ClassWndLogic::~ClassWndLogic() = default;

// The order matters: the pen board is called up first because its canvas is looked up below as the
// strips' parent layer, and the strips must exist before a material is opened, since opening one
// updates the lower-right strip.
void ClassWndLogic::InitWindow() {
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    minimised_ = false;
    g_bLectureHidden = false;
    LOG(INFO) << "初始化课堂讲解窗口001！";

    ShellBindings& bindings = console_.Bindings();
    bindings.CallShowEBoardWnd(Window(), "Normal", PcFolder(), console_.NetThreadId());
    LOG(INFO) << "初始化课堂讲解窗口002！";
    bindings.CallHideEPenWnd();
    LOG(INFO) << "初始化课堂讲解窗口003！";

    class_layout_found_ = view_.FindClassLayout();
    empty_tips_found_ = view_.FindEmptyTips();

    // The tool windows float over the class module's pen layer.
    const win::Hwnd pen_layer = win::FindWindowByTitle(crest::titles::kNormalCanvas);
    const std::pair<ToolWindow, Rect> starts[] = {
        {ToolWindow::kLogo, LogoRect(false)},
        {ToolWindow::kLowerLeft, LowerLeftRect(W, H)},
        {ToolWindow::kLowerRight, LowerRightStartRect(W, H)},
        {ToolWindow::kRightBar, RightBarStartRect(W, H)},
    };
    // The first failure ends the set-up. If the lower-right strip fails, for example, the logo and
    // lower-left strips already exist, but the right bar is not tried and screen_ stays null.
    for (const auto& [which, rect] : starts) {
        if (!view_.CreateToolWindow(which, pen_layer, rect)) {
            LOG(ERROR) << "课堂讲解窗口：" << ToolWindowName(which) << " 创建失败！";
            return;
        }
    }
    LOG(INFO) << "初始化课堂讲解窗口004！";

    ApplyTheme(console_.Console().login.m_strColourScheme);

    // A second lookup for the case where the tips control was not found before the strips were
    // made.
    if (!empty_tips_found_) empty_tips_found_ = view_.FindEmptyTips();
    LOG(INFO) << (empty_tips_found_ ? "EmptyTips != NULL" : "EmptyTips == NULL");
    if (empty_tips_found_) view_.SetEmptyTipsPos(EmptyTipsPos(W, H));
    LOG(INFO) << "初始化课堂讲解窗口005！";

    // The controller gets this object as its lecture context and calls back into it, for instance
    // to update the lower-right layout and the theme.
    screen_ = services_.screens->CreateController(*this);

    const std::vector<crest::FileItem> materials = LessonMaterials(console_);
    // Only the first material is opened here; the others wait until they are chosen. An empty
    // lesson opens nothing.
    if (!materials.empty() && screen_) {
        services_.waiting->Show(Window(), "正在打开资料，请稍候...");
        screen_->OpenContentFile(materials.front().Name, materials.front().Path);
        services_.waiting->Close();
    }

    LOG(INFO) << "初始化课堂讲解窗口006！";
    PlaceToolWindows(true, LogoRect(g_nGroupTeach == 1));
    // Opening a material already updates this layout, but with an empty lesson this is the call
    // that does it, with an empty path.
    UpdateLowerRightLayout(screen_ ? screen_->CurrentPath() : "", true);

    bindings.CallShowEPenWnd();

    // The refresh is posted, not called, so the right bar handles it from its message queue after
    // this step.
    if (services_.hub->HasUnreadQuestions()) {
        if (const win::Hwnd bar = view_.ToolWindowHandle(ToolWindow::kRightBar))
            win::PostMessage(bar, kToolbarRefreshMsg);
    }

    services_.waiting->Close();
    LOG(INFO) << "初始化课堂讲解窗口007！";
}

// Adds the booth's saved pictures to the lesson and opens the first one. With two pictures, both
// are appended and uploaded but only the first is shown. The count is taken after AppendToLesson
// so that it includes them.
void ClassWndLogic::ShowBoothImages() {
    const std::string imgs = ReadBoothImages(PcFolder());
    LOG(INFO) << "展台保存并显示的文件名：" << imgs;
    const std::vector<crest::FileItem> items = BoothPictureItems(imgs, PcFolder());
    AppendToLesson(console_, items);
    if (!items.empty() && screen_) screen_->OpenContentFile(items.front().Name, items.front().Path);
    UploadLessonFiles(console_, items);
    services_.hub->SendGeneralFileList();
    SetResourceCount(MaterialCount());
    RaiseToolStrips();
}

void ClassWndLogic::OnBoothClosed() {
    RaiseToolStrips();
    if (MaterialCount() == 0) services_.hub->SwitchPremiumRecording(2);
}

// The globals are written first because PlaceToolWindows reads them; placing the strips earlier
// would use the old screen size.
void ClassWndLogic::OnDoridedChange() {
    const win::Size size = win::ScreenSize();
    g_nScreenWidth = size.width;
    g_nScreenHeight = size.height;
    view_.PlaceLecture({0, 0, size.width, size.height});
    PlaceToolWindows(true, LogoRect(false));
    UpdateLowerRightLayout(screen_ ? screen_->CurrentPath() : "", true);
}

// Pauses a playing video and hides the lecture and its strips. The pen board is switched from the
// class to the desktop, except in mode 2, which returns before that step and leaves the pen
// windows as they are.
void ClassWndLogic::MinimiseToDesktop(int mode) {
    LOG(INFO) << "课堂讲解窗口最小化!";
    console_.ShowConsole(false);
    minimised_ = true;
    g_bLectureHidden = true;
    PauseVideoIfPlaying();
    ShowToolWindows(false);
    view_.ShowLecture(false);
    if (mode == 2) return;
    console_.Bindings().CallHideEPenWnd();
    console_.Bindings().CallShowEBoardWnd(Window(), "Desktop", PcFolder(), console_.NetThreadId());
}

// Brings the lecture back from the desktop. A non-empty path is a picture to add to the lesson and
// open first; an empty one just returns to what was open.
void ClassWndLogic::ReturnToClass(const std::string& path) {
    if (!path.empty()) {
        const crest::FileItem item = ReturnedPictureItem(path);
        AppendToLesson(console_, {item});
        if (screen_) screen_->OpenContentFile(item.Name, item.Path);
        SetResourceCount(MaterialCount());
        UploadLessonFiles(console_, {item});
        services_.hub->SendGeneralFileList();
    }
    console_.Bindings().CallShowEPenWnd();
    if (screen_) {
        // Of the documents only a PDF is reloaded, and the extension is compared in lower case, so
        // "A.PDF" counts too. A video is shown again with its current path.
        if (screen_->HasDocument() && LowerExtension(screen_->CurrentPath()) == "pdf")
            screen_->ReloadDocument();
        else if (screen_->HasVideo())
            screen_->ShowVideoAgain();
    }
    ActivatePresentation();
    view_.ShowLecture(true);
    minimised_ = false;
    g_bLectureHidden = false;
    ShowToolWindows(true);
    view_.PlaceLecture({0, 0, g_nScreenWidth, g_nScreenHeight});
}

// The checks come before exited_ is set, so a refused or cancelled exit changes nothing and can be
// tried again. Once it is set, further calls return at once and the teardown runs a single time.
void ClassWndLogic::ExitClass(bool confirm) {
    if (exited_) return;
    for (const char* title : {crest::titles::kAskQuestion, crest::titles::kAnswer}) {
        if (const win::Hwnd question = win::FindWindowByTitle(title)) {
            services_.prompts.Tip(question, "请先结束随堂提问！");
            return;
        }
    }
    const win::Hwnd lower_left = view_.ToolWindowHandle(ToolWindow::kLowerLeft);
    RecordPanel* panel = console_.RecordWnd();
    if (panel != nullptr && panel->IsRecording()) {
        services_.prompts.Tip(lower_left, "请先结束课堂录制！");
        return;
    }
    // With confirm false the question is skipped, but an open question window or a running
    // recording still stops the exit.
    if (confirm && !services_.prompts.Question(lower_left, "您确定要退出课堂讲解吗？")) return;
    exited_ = true;

    if (console_.RecordWnd() != nullptr) {
        console_.SetRecordWnd(nullptr);
        CloseWindowByName(crest::titles::kRecordShadow);
    }
    if (const win::Hwnd question = win::FindWindowByTitle(crest::titles::kAskQuestion))
        win::PostMessage(question, win::kWmClose);
    view_.ShowLecture(false);
    CloseToolWindows();
    if (const win::Hwnd pen_bar = win::FindWindowByTitle(crest::titles::kNormalPenBar))
        win::ShowWindow(pen_bar, false);
    console_.Bindings().CallCloseEBoardWnd();

    if (screen_) {
        // CloseAll runs before the controller is destroyed because it closes the viewers and
        // broadcasts that nothing is shown. The lecture window is closed last, after the steps
        // that still use the hub and the reporter.
        screen_->CloseAll();
        screen_.reset();
    }
    services_.hub->SwitchPremiumRecording(2);
    services_.reporter->RecordResourceEvent(1, "", "", LessonMaterials(console_));
    view_.CloseLecture();
}

void ClassWndLogic::CloseToolWindows() {
    for (ToolWindow which : kToolWindows) {
        // A strip without a window handle is skipped, so this also works when InitWindow stopped
        // partway.
        if (view_.ToolWindowHandle(which) == 0) continue;
        view_.ShowToolWindow(which, false);
        view_.CloseToolWindow(which);
    }
}

// The counterpart of RaiseToolStrips: the strips keep their places but lose their topmost state,
// and a playing video is paused first.
void ClassWndLogic::LowerToolStrips() {
    PauseVideoIfPlaying();
    PlaceToolWindows(false, LogoRect(false));
}

// Activates the presentation after the strips are placed, so that a current deck is the last
// window acted on.
void ClassWndLogic::RaiseToolStrips() {
    PlaceToolWindows(true, LogoRect(false));
    ActivatePresentation();
}

void ClassWndLogic::ApplyTheme(const std::string& code) {
    if (!class_layout_found_) {
        LOG(INFO) << "ClassLayout == NULL";
        class_layout_found_ = view_.FindClassLayout();
        LOG(INFO) << (class_layout_found_ ? "ClassLayout != NULL" : "ClassLayout == NULL");
        return;
    }
    // A code for which ThemeColour gives no colour leaves the layout's present colour alone.
    if (const auto colour = ThemeColour(code)) view_.SetClassLayoutColour(*colour);
    LOG(INFO) << "ClassLayout != NULL";
}

void ClassWndLogic::ActivatePresentation() {
    if (screen_ && screen_->HasPresentation()) screen_->ActivatePresentation();
}

void ClassWndLogic::OnPageUp() {
    if (screen_ && screen_->HasPresentation()) screen_->PreviousSlide();
}

void ClassWndLogic::OnPageDown() {
    if (screen_ && screen_->HasPresentation()) screen_->NextSlide();
}

win::Hwnd ClassWndLogic::ToolWindowHandle(ToolWindow which) const {
    return view_.ToolWindowHandle(which);
}

// The view may have no lower-right strip, in which case this call and the two below do nothing.
void ClassWndLogic::UpdateLowerRightLayout(const std::string& path, bool show) {
    if (LowerRightStrip* strip = view_.LowerRight()) strip->UpdateLayout(path, show);
}

void ClassWndLogic::SetResourceCount(int count) {
    if (LowerRightStrip* strip = view_.LowerRight()) strip->SetResourceCount(count);
}

void ClassWndLogic::SetPageLabel(const std::string& text) {
    if (LowerRightStrip* strip = view_.LowerRight()) strip->SetPageLabel(text);
}

void ClassWndLogic::ShowEmptyTips(bool show) {
    if (!empty_tips_found_) {
        LOG(INFO) << "EmptyTips == NULL";
        return;
    }
    view_.ShowEmptyTips(show);
}

// Counted from the lesson's list on each call, so there is no stored number to keep in step.
int ClassWndLogic::MaterialCount() const {
    return static_cast<int>(LessonMaterials(console_).size());
}

// The logo's rectangle comes from the caller. The lower-right strip's rectangle depends on the
// current path, empty when nothing is open, and the right bar's on the layout side in the login
// data.
void ClassWndLogic::PlaceToolWindows(bool topmost, const Rect& logo) {
    const int W = g_nScreenWidth;
    const int H = g_nScreenHeight;
    const std::string current = screen_ ? screen_->CurrentPath() : "";
    view_.PlaceToolWindow(ToolWindow::kLogo, logo, topmost, true);
    view_.PlaceToolWindow(ToolWindow::kLowerLeft, LowerLeftRect(W, H), topmost, true);
    view_.PlaceToolWindow(ToolWindow::kLowerRight, LowerRightRect(current, W, H), topmost, true);
    view_.PlaceToolWindow(ToolWindow::kRightBar,
                          RightBarRect(console_.Console().login.m_strLayoutSide, W, H), topmost,
                          true);
}

void ClassWndLogic::ShowToolWindows(bool show) {
    for (ToolWindow which : kToolWindows) view_.ShowToolWindow(which, show);
}

void ClassWndLogic::PauseVideoIfPlaying() {
    // PlayOrPause is a toggle, so the playing test is needed: without it a paused video would
    // start.
    if (screen_ && screen_->HasVideo() && screen_->IsVideoPlaying()) screen_->PlayOrPause();
}

std::string ClassWndLogic::PcFolder() const { return console_.Console().platform.m_folders.PC; }

}  // namespace lectern
