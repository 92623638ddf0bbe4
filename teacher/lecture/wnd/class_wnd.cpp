#include "lecture/class_wnd.h"

#include <glog/logging.h>

#include "comm/message_ids.h"
#include "lecture/content_controller.h"
#include "lecture/lower_strip_wnds.h"
#include "lecture/tool_bar_wnds.h"
#include "platform/office/warm_office.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "shell/tool_wnd.h"

namespace lectern {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;

constexpr const char* kLectureTitle = "课堂讲解";

std::size_t Index(ToolWindow which) { return static_cast<std::size_t>(which); }

}  // namespace

const ui::BindingTable& CClassWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CClassWnd>(kLectureTitle, {"ClassWnd.xml"})
            .Folder("lectern")
            .BindOptional(&CClassWnd::class_layout_, "ClassLayout")
            .BindOptional(&CClassWnd::empty_tips_, "EmptyTips")
            .OnMessage(crest::comm::WM_PAGE_UP_MSG, [](CClassWnd& w) { w.logic_.OnPageUp(); })
            .OnMessage(crest::comm::WM_PAGE_DOWN_MSG, [](CClassWnd& w) { w.logic_.OnPageDown(); })
            .OnMessage(crest::comm::WM_BOOTH_IMAGES_MSG,
                       [](CClassWnd& w) { w.logic_.ShowBoothImages(); })
            .OnMessage(crest::comm::WM_BOOTH_CLOSED_MSG,
                       [](CClassWnd& w) { w.logic_.OnBoothClosed(); })
            .OnMessage(win::kWmDisplayChange, [](CClassWnd& w) { w.logic_.OnDoridedChange(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CClassWnd);

CClassWnd::CClassWnd(ConsoleOwner& console, LectureServices services)
    : services_(std::move(services)), logic_(console, services_, *this) {}

CClassWnd::~CClassWnd() = default;

void CClassWnd::Run() {
    ui::WindowOptions options;
    options.rect = {0, 0, g_nScreenWidth, g_nScreenHeight};
    if (Create(0, kLectureTitle, options) == 0) {
        LOG(ERROR) << "课堂讲解窗口创建失败！";
        return;
    }
    PlaceLecture(options.rect);
    // Decks shown in this lesson convert on an office started ahead.
    crest::office::StartWarmOffice();
    ShowModal();
}

void CClassWnd::PlaceLecture(const Rect& rect) {
    win::MoveWindow(GetHWND(), rect);
    SetTopmost(false);
    ShowWindow(true);
}

ContentController* CClassWnd::Screen() const { return const_cast<ClassWndLogic&>(logic_).Screen(); }

void CClassWnd::UpdateResourceCount() { logic_.SetResourceCount(logic_.MaterialCount()); }
CClassRightMiddleWnd* CClassWnd::RightBar() const {
    return ui::FromHandle<CClassRightMiddleWnd>(tools_[Index(ToolWindow::kRightBar)]);
}

void CClassWnd::OpenBlackboard() {
    if (CClassRightMiddleWnd* bar = RightBar()) bar->Logic().OpenBlackboard();
}
void CClassWnd::OpenBooth() {
    if (CClassRightMiddleWnd* bar = RightBar()) bar->Logic().OpenBooth();
}
void CClassWnd::OpenTabletQRCode() {
    if (CClassRightMiddleWnd* bar = RightBar()) bar->Logic().OpenTabletQRCode();
}
void CClassWnd::ResetQuestionButton() {
    // The class question window closed: its button works again.
    if (CClassRightMiddleWnd* bar = RightBar())
        if (ui::Control* button = bar->FindControl("QuestionBtn")) {
            button->SetEnabled(true);
            button->SetAttribute("normalimage",
                                 "file='Class/Right2/随堂提问-初始.png' source='0,0,48,48' "
                                 "dest='4,0,52,48' ");
        }
}

void CClassWnd::OpenContentFile(const std::string& path, const std::string& name) {
    if (ContentController* screen = Screen()) screen->OpenContentFile(name, path);
}

void CClassWnd::PauseVideo() {
    if (ContentController* screen = Screen()) screen->PauseVideo();
}

bool CClassWnd::HasPresentation() const {
    const ContentController* screen = Screen();
    return screen != nullptr && screen->HasPresentation();
}

bool CClassWnd::HasVideo() const {
    const ContentController* screen = Screen();
    return screen != nullptr && screen->HasVideo();
}

bool CClassWnd::IsVideoPlaying() const {
    const ContentController* screen = Screen();
    return screen != nullptr && screen->IsVideoPlaying();
}

bool CClassWnd::VideoPlayingFlag() const {
    const ContentController* screen = Screen();
    return screen != nullptr && screen->VideoPlayingFlag();
}

void CClassWnd::PlayOrPause() {
    if (ContentController* screen = Screen()) screen->PlayOrPause();
}

win::Hwnd CClassWnd::ContentViewerWindow() const {
    const ContentController* screen = Screen();
    return screen != nullptr ? screen->ViewerWindow() : 0;
}

bool CClassWnd::CreateToolWindow(ToolWindow which, win::Hwnd owner, const Rect& rect) {
    win::Hwnd hwnd = 0;
    switch (which) {
        case ToolWindow::kLogo:
            hwnd = OpenToolWindow<CClassLogoWnd>(owner, rect, true);
            break;
        case ToolWindow::kLowerLeft:
            hwnd = OpenToolWindow<CClassLowerLeftWnd>(owner, rect, true, logic_);
            break;
        case ToolWindow::kLowerRight:
            hwnd = OpenToolWindow<CClassLowerRightWnd>(owner, rect, true, logic_);
            break;
        case ToolWindow::kRightBar:
            hwnd = OpenToolWindow<CClassRightMiddleWnd>(owner, rect, true, logic_);
            break;
    }
    tools_[Index(which)] = hwnd;
    return hwnd != 0;
}

win::Hwnd CClassWnd::ToolWindowHandle(ToolWindow which) const {
    const win::Hwnd hwnd = tools_[Index(which)];
    return ui::FromHandle<CToolWnd>(hwnd) != nullptr ? hwnd : 0;
}

void CClassWnd::PlaceToolWindow(ToolWindow which, const Rect& rect, bool topmost, bool show) {
    if (auto* w = ui::FromHandle<CToolWnd>(tools_[Index(which)])) w->Place(rect, topmost, show);
}

void CClassWnd::ShowToolWindow(ToolWindow which, bool show) {
    if (auto* w = ui::FromHandle<CToolWnd>(tools_[Index(which)])) w->ShowWindow(show);
}

void CClassWnd::CloseToolWindow(ToolWindow which) {
    if (auto* w = ui::FromHandle<CToolWnd>(tools_[Index(which)])) w->Destroy();
    tools_[Index(which)] = 0;
}

LowerRightStrip* CClassWnd::LowerRight() {
    auto* strip = ui::FromHandle<CClassLowerRightWnd>(tools_[Index(ToolWindow::kLowerRight)]);
    return strip != nullptr ? &strip->Strip() : nullptr;
}

bool CClassWnd::FindClassLayout() {
    class_layout_ = FindControl("ClassLayout");
    return class_layout_ != nullptr;
}

bool CClassWnd::FindEmptyTips() {
    empty_tips_ = FindControl("EmptyTips");
    return empty_tips_ != nullptr;
}

void CClassWnd::SetClassLayoutColour(const std::string& colour) {
    if (class_layout_ != nullptr) class_layout_->SetAttribute("bkcolor", colour);
}

void CClassWnd::SetEmptyTipsPos(Point pos) {
    if (empty_tips_ != nullptr)
        empty_tips_->SetAttribute("pos",
                                  std::to_string(pos.x) + "," + std::to_string(pos.y) + ",0,0");
}

void CClassWnd::ShowEmptyTips(bool show) {
    if (empty_tips_ != nullptr) empty_tips_->SetVisible(show);
}

}  // namespace lectern
