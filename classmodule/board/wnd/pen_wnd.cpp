#include "deskpanel/board/pen_wnd.h"

#include <algorithm>

#include "common/titles/window_titles.h"
#include "deskpanel/board/eraser_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/module_logger.h"
#include "platform/ui/window_owner.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

namespace {

void Log(const char* routine, const std::string& text) {
    WriteLogLine("PenWnd.cpp", 0, routine, text);
}

}  // namespace

const ui::BindingTable& PenWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<PenWnd>(crest::titles::kBoardCanvas, {"pen.xml"}).Folder(kSkinSubfolder);
    return table;
}
CREST_UI_REGISTER_WINDOW(PenWnd);

PenWnd::PenWnd(LecternInterface& module, std::string mode)
    : module_(module), mode_(std::move(mode)) {
    pen_ = DefaultPen(PenModeOf(mode_).value_or(PenMode::kNormal));
}

PenWnd::~PenWnd() = default;

void PenWnd::InitWindow() {
    Log("PenWnd::InitWindow", "初始化透明画布！");
    SetLayeredAlpha(0);
    Log("PenWnd::InitWindow", "初始化透明画布成功！");
}

void PenWnd::OnDestroy() {
    // The canvas and its boards are forgotten by the module's state.
    LecternInterface& m = module_;
    if (m.CurrentPenCanvas == GetHWND()) m.CurrentPenCanvas = 0;
    // Its boards, owned by it, may have gone already.
    for (const win::Hwnd board : boards_)
        if (board != 0 && m.CurrentBoardWindow == board) m.CurrentBoardWindow = 0;
    current_ = nullptr;
    pages_.clear();
}

bool PenWnd::OnLButtonDown(QPoint pt) {
    // The canvas covers the screen from (0, 0): its points are the screen's.
    if (const win::Hwnd board = module_.CurrentBoardWindow)
        win::PostMessage(board, win::kWmLButtonDown, win::kMkLButton,
                         win::PointLparam(pt.x(), pt.y()));
    return false;
}

win::Lresult PenWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id == UM_WND_COMMAND) {
        OnCommand(m.wparam, m.lparam);
        handled = true;
    }
    return 0;
}

void PenWnd::OnCommand(win::Wparam wparam, win::Lparam lparam) {
    if (lparam == 1) {
        PostToModuleWindow(crest::titles::kEraser, win::kWmClose);
    } else if (lparam == 2) {
        if (FindModuleWindow(crest::titles::kEraser) != 0) return;
        const int size = static_cast<int>(wparam);
        if (const win::Hwnd board = module_.CurrentBoardWindow)
            win::PostMessage(board, UM_SET_ERASER_SIZE, 0, size);
        ui::WindowOptions o = PenWindowOptions({size / 2, size / 2, size, size});
        o.visible = false;
        ui::Open<EraserWnd>({GetHWND(), crest::titles::kEraser, o}, module_.CurrentBoardWindow,
                            size);
    }
}

void PenWnd::MakeCurrentBoard(win::Hwnd board) {
    module_.CurrentBoardWindow = board;
    if (board != 0 && std::find(boards_.begin(), boards_.end(), board) == boards_.end())
        boards_.push_back(board);
}

void PenWnd::ShowOrHide(int pageKey, bool show) {
    for (auto& [key, control] : pages_) {
        if (key != pageKey) continue;
        const win::Hwnd board = control->GetMyWnd();
        MakeCurrentBoard(board);
        win::ShowWindow(board, show);
        current_ = control.get();
        return;
    }
}

void PenWnd::ShowPage(int pageKey) { ShowOrHide(pageKey, true); }
void PenWnd::HidePage(int pageKey) { ShowOrHide(pageKey, false); }

void PenWnd::SelectPage(int pageKey, int penMode) {
    current_ = nullptr;
    bool found = false;
    for (auto& [key, control] : pages_) {
        const win::Hwnd board = control->GetMyWnd();
        if (key == pageKey) {
            MakeCurrentBoard(board);
            win::ShowWindow(board, true);
            current_ = control.get();
            control->DrawPen(penMode);
            control->SetColorAlpha(0);
            found = true;
        } else {
            win::ShowWindow(board, false);
        }
    }
    if (found) return;

    auto control = std::make_unique<CCaptureEdit>();
    control->Create(GetHWND());
    control->SetParentHwnd(GetHWND());
    control->OpenWidthPictures(DeskpanelSkinFolder() + "/Deskpanel.bmp", 1);
    const LecternInterface& m = module_;
    control->MoveImage(0, 0, m.ScreenWidth, m.ScreenHeight);
    // A new page starts with the canvas's default pen.
    pen_ = DefaultPen(PenModeOf(mode_).value_or(PenMode::kNormal));
    control->SetColor(pen_.red, pen_.green, pen_.blue);
    control->SetLineSize(pen_.width);
    control->DrawPen(penMode);
    MakeCurrentBoard(control->GetMyWnd());
    current_ = control.get();
    pages_.emplace_back(pageKey, std::move(control));
    current_->SetColorAlpha(0);
}

void PenWnd::UsePen(int pageKey, const PenStyleBlock& pen) {
    EnableCurrent(true);
    SelectPage(pageKey, kPenModeDraw);
    SetCurrentColour(pen.red, pen.green, pen.blue);
    SetCurrentLineSize(pen.width);
}

void PenWnd::UseEraser(int pageKey, int size) {
    EnableCurrent(true);
    SelectPage(pageKey, kPenModeErase);
    SetCurrentColour(kEraseGrey, kEraseGrey, kEraseGrey);
    SetCurrentLineSize(size);
}

void PenWnd::Undo() {
    if (current_ != nullptr) current_->Undo();
}

void PenWnd::Redo() {
    if (current_ != nullptr) current_->Redo();
}

void PenWnd::Clear() {
    if (current_ != nullptr) current_->Clear();
}

void PenWnd::EnableCurrent(bool enable) {
    if (current_ != nullptr) current_->SetEnable(enable ? 1 : 0);
}

void PenWnd::SetCurrentColour(int red, int green, int blue) {
    if (current_ != nullptr) current_->SetColor(red, green, blue);
}

void PenWnd::SetCurrentLineSize(int width) {
    if (current_ != nullptr) current_->SetLineSize(width);
}

}  // namespace deskpanel
