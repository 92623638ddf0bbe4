/*
 * Lets the user draw over the desktop, using an overlay window that opens three more: a canvas, a
 * draggable handle and a tool bar. The handle and the tool bar keep only the overlay's window
 * handle and look the overlay up on each use, so every lookup is tested for null. The tool bar
 * switches between select, pen and eraser by changing the layers' alpha, enabling or disabling the
 * canvas and reordering the topmost windows. A session ends through DesktopEpenWnd::End, which
 * reports to the host and then closes the overlay.
 */
#include "deskpanel/board/desktop_epen_wnd.h"

#include <filesystem>
#include <system_error>

#include "common/titles/window_titles.h"
#include "deskpanel/board/clear_wnd.h"
#include "deskpanel/board/kitbag_tools.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/module_logger.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/epen_desktop_left.h"
#include "skin/deskpanel/epen_desktop_right.h"

namespace deskpanel {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

namespace {

constexpr const char* kCanvas = crest::titles::kDesktopCanvas;
constexpr const char* kHandle = "DesktopEpenLeftWnd";
constexpr const char* kToolBar = crest::titles::kDesktopPenRight;
constexpr const char* kPenSet = crest::titles::kDesktopPenSet;
constexpr const char* kClear = crest::titles::kDesktopClear;
// The desktop has a single drawing, so one fixed page key serves for loading, pen and eraser
// alike.
constexpr int kDesktopKey = 0;

}  // namespace

// --- DesktopEpenWnd ---------------------------------------------------------------

const ui::BindingTable& DesktopEpenWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DesktopEpenWnd>(crest::titles::kDesktopPenBar, {"epen.xml"})
            .Folder(kSkinSubfolder)
            .On("windowinit", "", &DesktopEpenWnd::OnWindowInit);
    return table;
}
CREST_UI_REGISTER_WINDOW(DesktopEpenWnd);

// Looked up from the handle on each call instead of keeping a pointer; callers must test the
// result for null.
PenWnd* DesktopEpenWnd::Canvas() const { return ui::FromHandle<PenWnd>(canvas_); }

void DesktopEpenWnd::InitWindow() { SetLayeredAlpha(0); }

// Opens the canvas first, then the handle and the tool bar, and keeps the three window handles for
// later lookups. On a 1920 by 1080 screen the handle sits at 640,880 and is 78 wide, while the
// tool bar starts at 700,887, so the two overlap by 18 pixels and look joined.
void DesktopEpenWnd::OnWindowInit(ui::NotifyMsg&) {
    const LecternInterface& m = module_;
    const int sw = m.ScreenWidth, sh = m.ScreenHeight;
    const ui::CreateSpec canvas = PenWindowSpec(GetHWND(), kCanvas, {0, 0, sw, sh}, false);
    canvas_ = ui::Open<PenWnd>(canvas, module_, "Desktop");
    handle_ = ui::Open<DesktopEpenLeftWnd>(
        PenWindowSpec(GetHWND(), kHandle, {sw / 3, sh - 200, 78, 78}), module_, GetHWND());
    toolBar_ = ui::Open<DesktopEpenRightWnd>(
        PenWindowSpec(GetHWND(), kToolBar, {sw / 3 + 60, sh - 193, 427, 64}), module_, GetHWND());
    const std::string saved = m.BoardFolder + "/temp/desktop.crd";
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be checked counts as no saved
    // drawing and the session starts empty.
    if (PenWnd* pen = Canvas(); pen != nullptr && fs::is_regular_file(saved, ec)) {
        // The page is selected before Current() is asked for, because the saved strokes are loaded
        // into the current board.
        pen->SelectPage(kDesktopKey, kPenModeDraw);
        if (pen->Current() != nullptr) pen->Current()->OpenHandwriting(saved);
        // Disabled once the drawing is in: opening it may have made the board anew.
        pen->EnableCurrent(false);
        RaiseBars();
    }
    // Starts at alpha 0 like the overlay itself; the tool bar's OnPen and OnEraser later set both
    // to 1 through BothLayers.
    if (PenWnd* pen = Canvas()) pen->SetLayeredAlpha(0);
}

// Called after steps that may change the window order, so that the canvas does not cover the
// controls. The tool bar is raised last.
void DesktopEpenWnd::RaiseBars() {
    win::SetTopmost(handle_, true);
    win::SetTopmost(toolBar_, true);
}

// The picture is the path of a screenshot, or empty when the user just closes the tool; the host
// then gets the text with nothing after the second bar.
void DesktopEpenWnd::End(const std::string& picture) {
    PostHostText("T|DesktopEpenWnd|" + picture);
    // This overlay, not the first one of the title: with two overlays the
    // other one stays.
    win::PostMessage(GetHWND(), win::kWmClose);
}

void DesktopEpenWnd::OnDestroy() {
    WriteLogLine("DesktopEpenWnd.cpp", 0, "DesktopEpenWnd::OnFinalMessage", "关闭桌面画笔窗口！");
}

win::Lresult DesktopEpenWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id != UM_SET_PEN_STYLE) return 0;
    // Marked as handled even when the message carries no style block; in that case pen_ keeps its
    // old value.
    handled = true;
    if (const auto* block = m.Data<PenStyleBlock>()) {
        // The style is stored first, so it is kept even if the canvas is gone.
        pen_ = *block;
        if (PenWnd* pen = Canvas()) {
            pen->SetPenStyle(pen_);
            // The desktop colour pop-up has no widths: only the colour is applied.
            pen->SetCurrentColour(pen_.red, pen_.green, pen_.blue);
        }
    }
    return 0;
}

// Opens the overlay without an owner, as a visible, topmost, layered tool window in the rectangle
// the caller asks for. The child windows are made later, in OnWindowInit.
win::Hwnd OpenDesktopPen(const DesktopPenRequest& request, LecternInterface& module) {
    ui::CreateSpec spec;
    spec.owner = 0;
    spec.title = crest::titles::kDesktopPenBar;
    spec.options.rect = request.place.rect;
    spec.options.visible = true;
    spec.options.topmost = true;
    spec.options.layered = true;
    spec.options.tool = true;
    return ui::Open<DesktopEpenWnd>(spec, module, request.hostThreadId);
}

// --- handle -----------------------------------------------------------------------

const ui::BindingTable& DesktopEpenLeftWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DesktopEpenLeftWnd>(kHandle, {"epen_desktop_left.xml"})
            .Folder(kSkinSubfolder)
            .OnClick(skin::epen_desktop_left::logo, &DesktopEpenLeftWnd::OnLogo);
    return table;
}
CREST_UI_REGISTER_WINDOW(DesktopEpenLeftWnd);

// Records the press point together with the window's rectangle, the starting point for the moves
// that follow.
bool DesktopEpenLeftWnd::OnLButtonDown(QPoint pt) {
    drag_.OnPress({pt.x(), pt.y()}, GetRect());
    return false;
}

bool DesktopEpenLeftWnd::OnMouseMove(QPoint pt) {
    const LecternInterface& m = module_;
    const auto move = drag_.OnMove({pt.x(), pt.y()}, m.ScreenWidth, m.ScreenHeight);
    // An empty result means this movement does not move the windows, for instance when nothing is
    // being dragged.
    if (!move) return false;
    win::MoveWindow(GetHWND(), move->handle);
    SetTopmost(true);
    // Both rectangles come from the same move result, so the tool bar follows the handle without
    // adding up its own offsets.
    if (auto* desktop = ui::FromHandle<DesktopEpenWnd>(desktop_))
        win::MoveWindow(desktop->ToolBar(), move->toolBar);
    return false;
}

bool DesktopEpenLeftWnd::OnLButtonUp(QPoint) {
    drag_.OnRelease();
    return false;
}

void DesktopEpenLeftWnd::OnLogo() {
    // The logo is also what the user drags, so drag_ decides whether this click may toggle the
    // tool bar.
    if (!drag_.ClickToggles()) return;
    if (auto* desktop = ui::FromHandle<DesktopEpenWnd>(desktop_)) {
        const win::Hwnd bar = desktop->ToolBar();
        win::ShowWindow(bar, !win::IsWindowVisible(bar));
    }
}

// --- tool bar ---------------------------------------------------------------------

const ui::BindingTable& DesktopEpenRightWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DesktopEpenRightWnd>(kToolBar, {"epen_desktop_right.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&DesktopEpenRightWnd::pen_, skin::epen_desktop_right::pen)
            .Bind(&DesktopEpenRightWnd::eraser_, skin::epen_desktop_right::eraser)
            .OnClick(skin::epen_desktop_right::select, &DesktopEpenRightWnd::OnSelect)
            .OnClick(skin::epen_desktop_right::pen, &DesktopEpenRightWnd::OnPen)
            .OnClick(skin::epen_desktop_right::eraser, &DesktopEpenRightWnd::OnEraser)
            .OnClick(skin::epen_desktop_right::cut, &DesktopEpenRightWnd::OnCut)
            .OnClick(skin::epen_desktop_right::close, &DesktopEpenRightWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(DesktopEpenRightWnd);

// Makes the temp folder under BoardFolder, the same one the overlay looks in for desktop.crd. An
// existing folder is no error, and a failure is ignored, so the tool bar still opens.
DesktopEpenRightWnd::DesktopEpenRightWnd(LecternInterface& module, win::Hwnd desktop)
    : module_(module), desktop_(desktop) {
    std::error_code ec;
    fs::create_directories(module.BoardFolder + "/temp", ec);
}

DesktopEpenWnd* DesktopEpenRightWnd::Desktop() const {
    return ui::FromHandle<DesktopEpenWnd>(desktop_);
}

void DesktopEpenRightWnd::InitWindow() { eraserSize_ = kDefaultEraserSize; }

// Keeps the overlay and its canvas at the same alpha: 0 while selecting, 1 while drawing or
// erasing.
void DesktopEpenRightWnd::BothLayers(int alpha) {
    if (DesktopEpenWnd* d = Desktop()) {
        d->SetLayeredAlpha(alpha);
        if (PenWnd* pen = d->Canvas()) pen->SetLayeredAlpha(alpha);
    }
}

// Takes the topmost flag off the board that OnSelect may have set, then raises the bars so they
// stay reachable.
void DesktopEpenRightWnd::BoardBelow() {
    if (const win::Hwnd board = module_.CurrentBoardWindow) win::SetTopmost(board, false);
    if (DesktopEpenWnd* d = Desktop()) d->RaiseBars();
}

// Leaves drawing mode: both layers go to alpha 0 and the canvas stops taking input. The bars are
// raised last because the board has just been made topmost and could cover them.
void DesktopEpenRightWnd::OnSelect() {
    tool_ = "select";
    BothLayers(0);
    DesktopEpenWnd* d = Desktop();
    if (d != nullptr && d->Canvas() != nullptr) d->Canvas()->EnableCurrent(false);
    // The strokes stay visible above other programs.
    if (const win::Hwnd board = module_.CurrentBoardWindow) win::SetTopmost(board, true);
    if (d != nullptr) d->RaiseBars();
}

void DesktopEpenRightWnd::OnPen() {
    // Read before tool_ is overwritten: the first click only picks the pen, and a click while the
    // pen is already active toggles its colour pop-up.
    const bool wasPen = tool_ == "pen";
    tool_ = "pen";
    // The eraser's pop-up belongs to the other tool, so it is hidden here; OnEraser does the same
    // with the pen's pop-up.
    ShowTitled(kClear, false);
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
    BothLayers(1);
    DesktopEpenWnd* d = Desktop();
    if (d != nullptr && d->Canvas() != nullptr)
        d->Canvas()->UsePen(kDesktopKey, d->Canvas()->PenStyle());
    if (wasPen)
        TogglePenSetPopup(*this, *pen_, PenMode::kDesktop);
    else
        BoardBelow();
}

void DesktopEpenRightWnd::OnEraser() {
    const bool wasEraser = tool_ == "eraser";
    tool_ = "eraser";
    ShowTitled(kPenSet, false);
    // The message carries the tool in its last value, 2 for the eraser against 1 for the pen, and
    // the eraser size in the one before.
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, static_cast<win::Wparam>(eraserSize_), 2);
    BothLayers(1);
    DesktopEpenWnd* d = Desktop();
    if (d != nullptr && d->Canvas() != nullptr) d->Canvas()->UseEraser(kDesktopKey, eraserSize_);
    if (wasEraser)
        ToggleClearPopup(*this, *eraser_, PenMode::kDesktop);
    else
        BoardBelow();
}

// Hides the handle and this bar for the screenshot so they do not appear in it. Both are shown
// again before the result is checked, so a cancelled screenshot leaves the session as it was.
void DesktopEpenRightWnd::OnCut() {
    DesktopEpenWnd* d = Desktop();
    ShowTitled(kPenSet, false);
    ShowTitled(kClear, false);
    if (d != nullptr) win::ShowWindow(d->Handle(), false);
    ShowWindow(false);
    const std::string& folder = module_.BoardFolder;
    const auto result = RunKitbag("KB_OpenScreenshots", GetHWND(), folder);
    if (d != nullptr) win::ShowWindow(d->Handle(), true);
    ShowWindow(true);
    if (!IsKitbagPicture(result, folder)) return;
    // Stored before End, so the path is already in the shared interface when the host gets the
    // text.
    module_.DesktopPicturePath = *result;
    if (d != nullptr) d->End(*result);
}

void DesktopEpenRightWnd::OnClose() {
    if (DesktopEpenWnd* d = Desktop()) d->End("");
}

win::Lresult DesktopEpenRightWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    DesktopEpenWnd* d = Desktop();
    if (m.id == UM_WND_COMMAND) {
        handled = true;
        // A value of 1 is accepted but does nothing; any other value clears the drawing and goes
        // back to the pen.
        if (m.lparam == 1) return 0;
        if (d != nullptr) d->SetLayeredAlpha(1);
        PenWnd* pen = d != nullptr ? d->Canvas() : nullptr;
        if (pen != nullptr) pen->Clear();
        PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
        pen_->Selected(true, true);
        // tool_ must follow the button's state by hand, or the next click on the pen would be
        // taken for a change of tool.
        tool_ = "pen";
        if (pen != nullptr) pen->UsePen(kDesktopKey, pen->PenStyle());
    } else if (m.id == UM_SET_ERASER_SIZE) {
        handled = true;
        // Passes the current size along with the code and keeps whatever comes back as the size
        // for the next OnEraser.
        eraserSize_ = ApplyEraserSizeCode(static_cast<int>(m.lparam), eraserSize_, kCanvas);
    }
    return 0;
}

}  // namespace deskpanel
