/*
 * Runs a full-screen whiteboard with numbered pages, made of a main window, a canvas and separate
 * bars for pages, tools and files. EboardWnd owns the shared state, namely the page set and the
 * pen style; the bars reach it through a window handle that they resolve on each use. Before the
 * shown page changes, its picture is captured to a file, which later feeds the page list and
 * saving. The bars talk through UM_WND_COMMAND, whose last value means something different to each
 * receiver, so sender and receiver must be changed together.
 */
#include "deskpanel/board/eboard_wnd.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "common/titles/window_titles.h"
#include "deskpanel/board/capture_edit.h"
#include "deskpanel/board/clear_wnd.h"
#include "deskpanel/board/kitbag_tools.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/normal_epen_wnd.h"
#include "deskpanel/board/pen_set_wnd.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/board/placed_spec.h"
#include "deskpanel/board/prompt_wnd.h"
#include "deskpanel/module_logger.h"
#include "platform/proc/folders.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/boardlist.h"
#include "skin/deskpanel/eboard_bottom_mid.h"
#include "skin/deskpanel/eboard_bottom_right.h"
#include "skin/deskpanel/eboard_mid_right.h"
#include "skin/deskpanel/logo.h"

namespace deskpanel {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

namespace {

constexpr const char* kCanvas = crest::titles::kBoardCanvas;
constexpr const char* kPageBar = crest::titles::kBoardPageBar;
constexpr const char* kToolBar = crest::titles::kBoardToolBar;
constexpr const char* kFileBar = crest::titles::kBoardFileBar;
constexpr const char* kPenSet = crest::titles::kBoardPenSet;
constexpr const char* kClear = crest::titles::kBoardClear;
// The page list's options, made in code.
constexpr ui::ControlName<ui::Option> kPageOption{"option"};

void Log(const char* routine, const std::string& text) {
    WriteLogLine("EboardWnd.cpp", 0, routine, text);
}

// The bars store the board as a window handle; this gives null once the board is gone, and callers
// test for that.
EboardWnd* BoardOf(win::Hwnd board) { return ui::FromHandle<EboardWnd>(board); }

// Copies one file over any older one, making the target's folders: a page's
// picture is always the newest.
bool FileCopy(const std::string& source, const std::string& target) {
    Log("EboardWnd::FileCopy", "源文件路径:" + source);
    Log("EboardWnd::FileCopy", "复制后的路径:" + target);
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    // Skipped when the folders could not be made, so the log shows the first error and not a later
    // one caused by it. Failures are reported through the result, not thrown.
    if (!ec) fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) Log("EboardWnd::FileCopy", "FileCopy返回值:" + ec.message());
    return !ec;
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%G%m%d%H%M%S", &local);
    return text;
}

}  // namespace

// --- EboardWnd -------------------------------------------------------------------

const ui::BindingTable& EboardWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EboardWnd>(crest::titles::kBoard, {"eboard.xml"})
            .Folder(kSkinSubfolder)
            .On("windowinit", "", &EboardWnd::OnWindowInit);
    return table;
}
CREST_UI_REGISTER_WINDOW(EboardWnd);

// BoardPages receives the temp folder with its trailing slash, ready to have file names added.
EboardWnd::EboardWnd(LecternInterface& module, win::ThreadId hostThreadId, bool groupTeaching)
    : module_(module),
      pages_(module.BoardFolder + "/temp/"),
      hostThreadId_(hostThreadId),
      groupTeaching_(groupTeaching) {}

PenWnd* EboardWnd::Canvas() const { return ui::FromHandle<PenWnd>(canvas_); }

// Opens the canvas first because the logo, page bar and tool bar are owned by it; the file bar is
// owned by the board itself. On a 1920 by 1080 screen the page bar is at 1846,540, the tool bar at
// 732,1016 (1465 / 2 rounded down) and the file bar at 1670,1016, ending 10 pixels short of the
// right edge.
void EboardWnd::OnWindowInit(ui::NotifyMsg&) {
    const LecternInterface& m = module_;
    const int sw = m.ScreenWidth, sh = m.ScreenHeight;
    ui::CreateSpec canvas = PenWindowSpec(GetHWND(), kCanvas, {0, 0, sw, sh}, false);
    canvas_ = ui::Open<PenWnd>(canvas, module_, "eBoard");
    const win::Hwnd board = GetHWND();
    ui::Open<LogoWnd>(PenWindowSpec(canvas_, crest::titles::kBoardLogo, {23, 17, 95, 54}, true),
                      groupTeaching_);
    ui::Open<EboardWnd_Mid_RightWnd>(
        PenWindowSpec(canvas_, kPageBar, {sw - 74, sh / 2, 74, 263}, true), module_, board);
    ui::Open<EboardWnd_Bottom_MidWnd>(
        PenWindowSpec(canvas_, kToolBar, {(sw - 455) / 2, sh - 64, 455, 64}, true), module_, board);
    ui::Open<EboardWnd_Bottom_RightWnd>(
        PenWindowSpec(board, kFileBar, {sw - 250, sh - 64, 240, 64}, true), module_, board);
    if (PenWnd* pen = Canvas()) {
        pen->EnableCurrent(true);
        // Pages are counted from 1, and KeyOf turns the number into the key the canvas uses.
        pen->SelectPage(BoardPages::KeyOf(1), kPenModeDraw);
        // The board starts with a white pen of width 5, kept here so that each page change can
        // apply the same style again.
        pen_ = {255, 255, 255, 5};
        pen->SetLayeredAlpha(1);
    }
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
}

// Captures the board area to a bitmap and files it as the picture of the given page. It must run
// while that page is still the one on screen, so callers use it before changing the page. They
// ignore the result: a failed capture does not stop the user from turning the page.
bool EboardWnd::TakePagePicture(win::Hwnd actor, int page) {
    const LecternInterface& m = module_;
    {
        // A short-lived capture control, gone at the end of this block, before its output file is
        // copied.
        CCaptureEdit temporary;
        if (!temporary.Create(actor)) return false;
        temporary.SetParentHwnd(actor);
        // The margins keep most of the surrounding bars out: on a 1920 by 1080 screen the values
        // are 100, 60, 1840 and 1020.
        temporary.CaptureImageFromPoint(100, 60, m.ScreenWidth - 80, m.ScreenHeight - 60);
    }
    const std::string written = crest::proc::DataFolder() + "/WallPaper2.bmp";
    // The capture lands in one fixed file that the next capture reuses, so it is copied to the
    // page's own path straight away. The page is marked as having a picture only if the copy
    // worked.
    if (!FileCopy(written, pages_.PicturePath(page))) return false;
    pages_.PictureTaken(page);
    return true;
}

// Brings the pen back on whichever page is current, with the stored style. Call it after the page
// has changed, since the key is read here.
void EboardWnd::PenOnCurrentPage() {
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
    PenWnd* pen = Canvas();
    if (pen == nullptr) return;
    pen->SetLayeredAlpha(1);
    pen->UsePen(pages_.CurrentKey(), pen_);
}

// Hides the board without destroying it, so the pages and the current page number survive for
// ShowAgain. The exit button also wants the pop-ups and the eraser window gone; the file bar's
// message handler passes false and leaves them alone.
void EboardWnd::HideBoard(bool popups) {
    ShowWindow(false);
    for (const char* title : {crest::titles::kBoardLogo, kPageBar, kToolBar, kFileBar})
        ShowTitled(title, false);
    if (popups) {
        ShowTitled(kPenSet, false);
        ShowTitled(kClear, false);
        PostToModuleWindow(crest::titles::kEraser, win::kWmClose);
    }
    ShowTitled(kCanvas, false);
    if (PenWnd* pen = Canvas()) pen->HidePage(pages_.CurrentKey());
    // The normal pen bar and the host are told last, when the board's windows have already been
    // hidden.
    PostToModuleWindow(crest::titles::kNormalPenBar, UM_WND_COMMAND, 0, 1);
    PostHostText("T|HideEBoardWnd");
}

// Reverses HideBoard: shows the windows, then the page that was current, and ends with the pen
// active. Command 3 makes the tool bar select its pen button, so that the button agrees with
// PenOnCurrentPage.
void EboardWnd::ShowAgain() {
    ShowWindow(true);
    Activate();
    ShowTitled(crest::titles::kBoardLogo, true);
    ShowTitled(kPageBar, true);
    PostToModuleWindow(kToolBar, UM_WND_COMMAND, 0, 3);
    ShowTitled(kToolBar, true);
    ShowTitled(kFileBar, true);
    ShowTitled(kCanvas, true);
    if (PenWnd* pen = Canvas()) pen->ShowPage(pages_.CurrentKey());
    PenOnCurrentPage();
}

win::Lresult EboardWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id == UM_WND_COMMAND) {
        // Any command value shows the board again; the value itself is not read.
        ShowAgain();
    } else if (m.id == UM_SET_PEN_STYLE) {
        if (const auto* block = m.Data<PenStyleBlock>()) {
            pen_ = *block;
            if (PenWnd* pen = Canvas()) {
                pen->SetPenStyle(pen_);
                pen->SetCurrentColour(pen_.red, pen_.green, pen_.blue);
                // Unlike the desktop overlay, the board also applies the width to the current
                // page.
                pen->SetCurrentLineSize(pen_.width);
            }
        }
    } else {
        // Other messages leave before handled is set, so they are not claimed by this window.
        return 0;
    }
    handled = true;
    return 0;
}

// Takes position and title from PlacedSpec and adds only visibility; the canvas and bars follow in
// OnWindowInit.
win::Hwnd OpenEboard(const EboardRequest& request, LecternInterface& module) {
    ui::CreateSpec spec = PlacedSpec(request.place, crest::titles::kBoard);
    spec.options.visible = true;
    return ui::Open<EboardWnd>(spec, module, request.hostThreadId, request.groupTeaching);
}

// --- LogoWnd ----------------------------------------------------------------------

const ui::BindingTable& LogoWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<LogoWnd>(crest::titles::kBoardLogo, {"logo.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&LogoWnd::main_, skin::logo::main);
    return table;
}
CREST_UI_REGISTER_WINDOW(LogoWnd);

void LogoWnd::InitWindow() {
    // Group teaching only swaps the logo's picture; otherwise the one from the skin stays.
    if (groupTeaching_) main_->SetAttribute("bkimage", "eboard/10.png");
}

// --- page bar ---------------------------------------------------------------------

const ui::BindingTable& EboardWnd_Mid_RightWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EboardWnd_Mid_RightWnd>(kPageBar, {"eboard_mid_right.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&EboardWnd_Mid_RightWnd::pageUp_, skin::eboard_mid_right::pageup)
            .Bind(&EboardWnd_Mid_RightWnd::pageDown_, skin::eboard_mid_right::pagedown)
            .Bind(&EboardWnd_Mid_RightWnd::spred_, skin::eboard_mid_right::spred)
            .Bind(&EboardWnd_Mid_RightWnd::pack_, skin::eboard_mid_right::pack)
            .Bind(&EboardWnd_Mid_RightWnd::current_, skin::eboard_mid_right::currentpage)
            .Bind(&EboardWnd_Mid_RightWnd::total_, skin::eboard_mid_right::totaltpage);
    return table;
}
CREST_UI_REGISTER_WINDOW(EboardWnd_Mid_RightWnd);

EboardWnd* EboardWnd_Mid_RightWnd::Board() const { return BoardOf(board_); }

// Refreshes the page numbers and the arrows after each page change. The enabled state is more than
// looks: OnLButtonDown reads it to decide whether a press may turn the page, so a skipped refresh
// could let the user move past the first or last page.
void EboardWnd_Mid_RightWnd::ShowPages() {
    const EboardWnd* board = Board();
    if (board == nullptr) return;
    // The cast is needed only to reach the non-const Pages(); the result is bound as const and
    // nothing is changed.
    const BoardPages& pages = const_cast<EboardWnd*>(board)->Pages();
    pageUp_->SetEnabled(pages.CanPageUp());
    pageDown_->SetEnabled(pages.CanPageDown());
    current_->SetText(std::to_string(pages.current()));
    total_->SetText(std::to_string(pages.total()));
}

// Finds the pressed part by height alone, in half-open bands: y = 40 pages up, y = 100 opens the
// list, y = 230 pages down, and y = 52 hits nothing. The numbers must match the skin's layout.
// Both arrows capture the page before GoTo, so the picture is filed under the page it shows.
bool EboardWnd_Mid_RightWnd::OnLButtonDown(QPoint pt) {
    EboardWnd* board = Board();
    if (board == nullptr) return false;
    BoardPages& pages = board->Pages();
    const int y = pt.y();
    if (y >= 31 && y < 52 && pageUp_->IsEnabled()) {
        board->TakePagePicture(GetHWND(), pages.current());
        pages.GoTo(pages.current() - 1);
    } else if (y >= 219 && y < 240 && pageDown_->IsEnabled()) {
        board->TakePagePicture(GetHWND(), pages.current());
        pages.GoTo(pages.current() + 1);
    } else if (y >= 96 && y < 156 && spred_->IsVisible()) {
        OpenList();
        // Opening the list does not change the page, so the refresh and the tool bar message below
        // are skipped.
        return true;
    } else {
        return false;
    }
    ShowPages();
    // Command 0 returns the tool bar to the pen on the new page, without clearing anything.
    PostToModuleWindow(kToolBar, UM_WND_COMMAND, 0, 0);
    return true;
}

// Opens the list of page pictures after capturing the current page, so its thumbnail is up to
// date. The board is not tested here: the one caller, OnLButtonDown, has already done so.
void EboardWnd_Mid_RightWnd::OpenList() {
    EboardWnd* board = Board();
    BoardPages& pages = board->Pages();
    board->TakePagePicture(GetHWND(), pages.current());
    // State 1 means the list has reported back, and 2 that a touch on this bar came after that.
    // Such a press only resets the state, so the touch that closed the list does not open it again
    // at once.
    if (listState_ == 2) {
        listState_ = 0;
        return;
    }
    const LecternInterface& m = module_;
    // Shares the picture paths through the module interface as well as handing them to the list
    // window below.
    module_.PageListThumbnails = pages.Pictures();
    ui::CreateSpec spec = PenWindowSpec(
        GetHWND(), "BoardListWnd",
        {m.ScreenWidth - 300, m.ScreenHeight / 3, 220, m.ScreenHeight > 900 ? 640 : 530}, true);
    ui::Open<BoardListWnd>(spec, pages.Pictures(), pages.current(), GetHWND());
    // Hiding this button also blocks a second list, because OnLButtonDown opens one only while it
    // is visible. The handler for UM_WND_COMMAND shows it again.
    spred_->SetVisible(false);
    pack_->SetVisible(true);
}

void EboardWnd_Mid_RightWnd::OnTouch(const ui::TouchEventInfo&) {
    // Only a touch that follows the list's report counts; in the other states nothing changes.
    if (listState_ == 1) listState_ = 2;
}

// Receives a page number from the list or from OnAdd. Zero means that the list closed without a
// choice: the page stays, but the buttons and listState_ are still reset.
win::Lresult EboardWnd_Mid_RightWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id != UM_WND_COMMAND) return 0;
    handled = true;
    EboardWnd* board = Board();
    if (board == nullptr) return 0;
    const int page = static_cast<int>(m.lparam);
    if (page != 0) {
        // The page is changed before the tool bar is told, because the tool bar reads the current
        // key when it brings the pen back.
        board->Pages().GoTo(page);
        PostToModuleWindow(kToolBar, UM_WND_COMMAND, 0, 0);
    }
    spred_->SetVisible(true);
    pack_->SetVisible(false);
    listState_ = 1;
    ShowPages();
    return 0;
}

// --- tool bar ---------------------------------------------------------------------

const ui::BindingTable& EboardWnd_Bottom_MidWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EboardWnd_Bottom_MidWnd>(kToolBar, {"eboard_bottom_mid.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&EboardWnd_Bottom_MidWnd::pen_, skin::eboard_bottom_mid::pen)
            .Bind(&EboardWnd_Bottom_MidWnd::eraser_, skin::eboard_bottom_mid::eraser)
            .OnClick(skin::eboard_bottom_mid::select, &EboardWnd_Bottom_MidWnd::OnSelect)
            .OnClick(skin::eboard_bottom_mid::pen, &EboardWnd_Bottom_MidWnd::OnPen)
            .OnClick(skin::eboard_bottom_mid::eraser, &EboardWnd_Bottom_MidWnd::OnEraser)
            .OnClick(skin::eboard_bottom_mid::recall, &EboardWnd_Bottom_MidWnd::OnRecall)
            .OnClick(skin::eboard_bottom_mid::reform, &EboardWnd_Bottom_MidWnd::OnReform)
            .OnClick(skin::eboard_bottom_mid::tool, &EboardWnd_Bottom_MidWnd::OnTool);
    return table;
}
CREST_UI_REGISTER_WINDOW(EboardWnd_Bottom_MidWnd);

EboardWnd* EboardWnd_Bottom_MidWnd::Board() const { return BoardOf(board_); }

// Marks the pen as the starting tool in both the button and tool_, so the first click on the pen
// already counts as a second one and toggles its pop-up.
void EboardWnd_Bottom_MidWnd::InitWindow() {
    pen_->Selected(true, true);
    tool_ = "pen";
    eraserSize_ = kDefaultEraserSize;
}

void EboardWnd_Bottom_MidWnd::OnSelect() {
    // tool_ changes even if the canvas is gone; only the canvas steps depend on it.
    tool_ = "select";
    EboardWnd* board = Board();
    if (board == nullptr || board->Canvas() == nullptr) return;
    board->Canvas()->SetLayeredAlpha(0);
    board->Canvas()->EnableCurrent(false);
}

void EboardWnd_Bottom_MidWnd::OnPen() {
    // Taken before tool_ changes, to tell a change of tool from a repeated click, which toggles
    // the style pop-up.
    const bool wasPen = tool_ == "pen";
    tool_ = "pen";
    ShowTitled(kClear, false);
    if (EboardWnd* board = Board()) board->PenOnCurrentPage();
    if (wasPen) TogglePenSetPopup(*this, *pen_, PenMode::kEboard);
}

void EboardWnd_Bottom_MidWnd::OnEraser() {
    const bool wasEraser = tool_ == "eraser";
    tool_ = "eraser";
    ShowTitled(kPenSet, false);
    // The eraser size travels in the first value and the tool, 2, in the second. UseEraser below
    // then sets the same size on the current page.
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, static_cast<win::Wparam>(eraserSize_), 2);
    EboardWnd* board = Board();
    if (board != nullptr && board->Canvas() != nullptr) {
        board->Canvas()->SetLayeredAlpha(1);
        board->Canvas()->UseEraser(board->Pages().CurrentKey(), eraserSize_);
    }
    if (wasEraser) ToggleClearPopup(*this, *eraser_, PenMode::kEboard);
}

void EboardWnd_Bottom_MidWnd::OnRecall() {
    // Looks the canvas up by its title, not through the board's handle; if there is none, the
    // click does nothing.
    if (PenWnd* pen = CanvasTitled(kCanvas)) pen->Undo();
}

void EboardWnd_Bottom_MidWnd::OnReform() {
    if (PenWnd* pen = CanvasTitled(kCanvas)) pen->Redo();
}

// Opens the kit bag, or closes it if it is already there. When the tool returns a picture, the
// whole board is hidden and the host gets the picture's path.
void EboardWnd_Bottom_MidWnd::OnTool() {
    ShowTitled(kPenSet, false);
    ShowTitled(kClear, false);
    // A post that succeeds means a kit bag window was found and told to close, so no new one is
    // started.
    if (PostToModuleWindow(crest::titles::kKitbag, win::kWmClose)) return;
    const std::string& folder = module_.BoardFolder;
    const auto result = RunKitbag("KB_OpenKitbag", GetHWND(), folder);
    // Without a valid picture the board stays on screen untouched; the hiding below is only for a
    // finished capture.
    if (!IsKitbagPicture(result, folder)) return;
    for (const char* title :
         {crest::titles::kBoard, crest::titles::kBoardLogo, kPageBar, kToolBar, kFileBar, kCanvas})
        ShowTitled(title, false);
    // The page has to be hidden separately from the canvas window, as in HideBoard.
    if (EboardWnd* board = Board(); board != nullptr && board->Canvas() != nullptr)
        board->Canvas()->HidePage(board->Pages().CurrentKey());
    PostToModuleWindow(crest::titles::kNormalPenBar, UM_WND_COMMAND, 0, 1);
    PostHostText("T|ScreenCapture|" + *result);
}

bool EboardWnd_Bottom_MidWnd::OnMouseMove(QPoint) {
    // Clears the selected look of the command buttons once the pointer moves on, since they
    // trigger an action and do not stand for a lasting tool.
    DeselectCommandButtons(*this);
    return false;
}

// Command 0 follows a page change, 1 also clears the page, and 3 comes from EboardWnd::ShowAgain.
// Any other value is marked as handled and ignored.
win::Lresult EboardWnd_Bottom_MidWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    EboardWnd* board = Board();
    if (m.id == UM_WND_COMMAND) {
        handled = true;
        const auto command = m.lparam;
        if (command == 0 || command == 1) {
            // The clear runs before the pen comes back, so the emptied page is what the pen is set
            // up on.
            if (command == 1 && board != nullptr && board->Canvas() != nullptr)
                board->Canvas()->Clear();
            // A page change, or a clear, always returns to the pen.
            pen_->Selected(true, true);
            // Set by hand to match the button: the next click on the pen then toggles its pop-up,
            // and is not seen as a change of tool.
            tool_ = "pen";
            if (board != nullptr) board->PenOnCurrentPage();
        } else if (command == 3) {
            const bool eraser = eraser_->IsSelected();
            pen_->Selected(true, true);
            tool_ = "pen";
            PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, eraser ? 2 : 1);
        }
    } else if (m.id == UM_SET_ERASER_SIZE) {
        handled = true;
        // The old size goes in with the code, and the returned size is kept for the next use of
        // the eraser.
        eraserSize_ = ApplyEraserSizeCode(static_cast<int>(m.lparam), eraserSize_, kCanvas);
    }
    return 0;
}

// --- new, save, exit --------------------------------------------------------------

const ui::BindingTable& EboardWnd_Bottom_RightWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EboardWnd_Bottom_RightWnd>(kFileBar, {"eboard_bottom_right.xml"})
            .Folder(kSkinSubfolder)
            .OnClick(skin::eboard_bottom_right::add, &EboardWnd_Bottom_RightWnd::OnAdd)
            .OnClick(skin::eboard_bottom_right::save, &EboardWnd_Bottom_RightWnd::OnSave)
            .OnClick(skin::eboard_bottom_right::close, &EboardWnd_Bottom_RightWnd::OnExit);
    return table;
}
CREST_UI_REGISTER_WINDOW(EboardWnd_Bottom_RightWnd);

EboardWnd* EboardWnd_Bottom_RightWnd::Board() const { return BoardOf(board_); }

// Adds a page and moves to it, or shows a prompt over a mask once kMaxPages is reached. The limit
// is tested first, so a refused page causes neither a capture nor a change.
void EboardWnd_Bottom_RightWnd::OnAdd() {
    EboardWnd* board = Board();
    if (board == nullptr) return;
    BoardPages& pages = board->Pages();
    const LecternInterface& m = module_;
    if (pages.total() >= BoardPages::kMaxPages) {
        const win::Hwnd mask = OpenMask(module_, board->GetHWND(), kMaskBarrier, "MaskWnd", true);
        ui::CreateSpec spec;
        spec.owner = mask;
        spec.title = "PromptWnd";
        // Centres the 416 by 216 prompt: on a 1920 by 1080 screen it sits at 752,432.
        spec.options.rect = {(m.ScreenWidth - 416) / 2, (m.ScreenHeight - 216) / 2, 416, 216};
        spec.options.topmost = true;
        ui::ShowModal<PromptWnd>(spec, mask);
        return;
    }
    // The shown page's picture goes under its own number.
    board->TakePagePicture(GetHWND(), pages.current());
    pages.Add();
    // The new total doubles as the number of the new last page: going from 3 pages to 4 sends 4,
    // and the page bar goes there, updates its numbers and brings the pen back.
    PostToModuleWindow(kPageBar, UM_WND_COMMAND, 0, pages.total());
}

// Copies the picture of each page to a place the user chooses. The current page is captured before
// the mask and the dialog open, so neither appears in its picture, and its latest strokes are
// included.
void EboardWnd_Bottom_RightWnd::OnSave() {
    EboardWnd* board = Board();
    if (board == nullptr) return;
    BoardPages& pages = board->Pages();
    board->TakePagePicture(GetHWND(), pages.current());
    const win::Hwnd mask = OpenMask(module_, board->GetHWND(), kMaskBarrier, "MaskWnd", true);
    if (mask != 0) win::EnableWindow(mask, false);
    // Taken once, so the suggested name and all page files of this save carry the same time.
    const std::string time = LocalTimeText();
    ui::SaveFileRequest ask;
    ask.owner = GetHWND();
    ask.title = "保存白板";
    ask.suggestedName = "eboard." + time;
    // The chosen path is used as a folder, which FileCopy creates as needed, with one file inside
    // for each page. Cancelling skips the loop but still reaches the removal of the mask.
    if (const auto chosen = ui::ChooseFileToSave(ask)) {
        const std::vector<std::string>& pictures = pages.Pictures();
        // Index 0 becomes page 1 in the file name. A copy that fails is logged by FileCopy and the
        // remaining pages are still tried.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            FileCopy(pictures[i],
                     (fs::path(*chosen) / SavedPageName(time, static_cast<int>(i) + 1)).string());
    }
    if (mask != 0) win::DestroyWindow(mask);
}

void EboardWnd_Bottom_RightWnd::OnExit() {
    if (EboardWnd* board = Board()) board->HideBoard(true);
}

bool EboardWnd_Bottom_RightWnd::OnMouseMove(QPoint) {
    for (const ui::ControlName<ui::Option> name :
         {skin::eboard_bottom_right::add, skin::eboard_bottom_right::save,
          skin::eboard_bottom_right::close})
        if (auto* o = Find<ui::Option>(name.name); o != nullptr && o->IsSelected())
            o->Selected(false, true);
    return false;
}

win::Lresult EboardWnd_Bottom_RightWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id != UM_WND_COMMAND) return 0;
    handled = true;
    // The same hiding as the exit button, but the pop-ups and the eraser window are left as they
    // are.
    if (EboardWnd* board = Board()) board->HideBoard(false);
    return 0;
}

// --- page list --------------------------------------------------------------------

const ui::BindingTable& BoardListWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<BoardListWnd>("BoardListWnd", {"boardlist.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&BoardListWnd::client_, skin::boardlist::client)
            // One option a page, made when the list opens.
            .MadeAtRunTime(kPageOption)
            .OnClick(kPageOption, &BoardListWnd::OnOption);
    return table;
}
CREST_UI_REGISTER_WINDOW(BoardListWnd);

// Takes the picture list by value and moves it in, so the window keeps its own copy while the page
// set goes on changing.
BoardListWnd::BoardListWnd(std::vector<std::string> pictures, int current, win::Hwnd pageBar)
    : pictures_(std::move(pictures)), current_(current), pageBar_(pageBar) {}

// Builds one option per page, stacked from top to bottom in page order, with the current page
// shown as selected.
void BoardListWnd::InitWindow() {
    // Sized from the number of pages, so that the container can hold all options.
    client_->SetMinHeight(BoardPages::ListHeight(static_cast<int>(pictures_.size())));
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // Each option takes 110 pixels, 90 for the picture and 20 for the gap: page 3 has index 2
        // and starts at 220.
        const int top = 110 * static_cast<int>(i);
        auto option = std::make_unique<ui::Option>();
        // QRect counts both corners as inside, hence the - 1: x from 27 to 186 is 160 wide and y
        // from 220 to 309 is 90 high.
        option->SetFloatPos(QRect(QPoint(27, top), QPoint(187 - 1, top + 90 - 1)));
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"bkimage", "file='" + pictures_[i] + "'"},
                 {"hotimage", "eboard/49.png"},
                 {"selectedimage", "eboard/49.png"},
                 {"foreimage", "file='eboard/41.png' dest='133,63,157,87'"},
                 {"textcolor", "#FFFFFFFF"},
                 {"font", "0"},
                 {"textpadding", "136,66,0,0"}})
            option->SetAttribute(name, value);
        option->SetText(std::to_string(n));
        // Holds the page number that OnOption turns back into an integer, so it must stay purely
        // numeric.
        option->SetUserData(std::to_string(n));
        // All options share one name, so the single click binding in Table() serves them all; the
        // sender tells them apart.
        option->SetName(kPageOption.name);
        if (n == current_) option->Selected(true, false);
        // Ownership passes to the container here, so everything that uses the option must come
        // before this line.
        client_->Add(std::move(option));
    }
}

void BoardListWnd::OnOption(ui::NotifyMsg& msg) {
    if (msg.sender == nullptr || done_) return;
    // Set before Close(), because closing can take the focus away, and OnKillFocus would then send
    // a second report of 0 after the real choice.
    done_ = true;
    win::PostMessage(pageBar_, UM_WND_COMMAND, 0, std::stoi(msg.sender->GetUserData()));
    Close();
}

// Losing the focus without a choice closes the list. The page bar gets 0, which keeps the page but
// restores its buttons; without that message the list could not be opened again.
void BoardListWnd::OnKillFocus() {
    if (done_) return;
    done_ = true;
    win::PostMessage(pageBar_, UM_WND_COMMAND, 0, 0);
    Close();
}

}  // namespace deskpanel
