/*
 * Puts the drawing board into a window and passes calls both ways. The constructor hands *this to
 * board_, which can then ask its host for the client size, timers and messages to the owner
 * window. In the other direction close and timer messages go on to board_, and painting lets the
 * board update its frame before copying it out. The page, picture, input, command and scroll
 * handlers at most check their payload and answer by themselves, without reaching the board.
 * InitWindow has to run before the first paint, because it installs the painter.
 */
#include "drawing/board/window/paint_dlg.h"

#include <spdlog/spdlog.h>
#include <QPainter>
#include <chrono>

#include "drawing/board/board_colours.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/window/board_payloads.h"
#include "drawing/board/window/board_surface.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

// Knows a single class name; null says that this factory has no control for any other name.
std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (className == BoardSurface::kClassName) return std::make_unique<BoardSurface>();
    return nullptr;
}

}  // namespace

const ui::BindingTable& PaintDlg::Table() {
    // Built on the first call and shared by all windows of the class, which is why it holds member
    // pointers and not objects. Both timers lead to one handler that receives the id.
    static const ui::BindingTable table =
        ui::Bindings<PaintDlg>(kBoardWindowClass, {"PaintDlg.xml"})
            .Folder("inkboard")
            .Controls(MakeControl)
            .Bind(&PaintDlg::surface_, "board")
            .OnMessage(win::kWmClose, &PaintDlg::OnCloseMessage)
            .OnMessage(UM_DRAW_DONE, &PaintDlg::OnDrawDone)
            .OnMessage(UM_PAGE_PART, &PaintDlg::OnPagePart)
            .OnMessage(UM_PAGES_DONE, &PaintDlg::OnPagesDone)
            .OnMessage(UM_OPEN_PICTURES, &PaintDlg::OnOpenPictures)
            .OnMessage(UM_INPUT_DONE, &PaintDlg::OnInputDone)
            .OnMessage(win::kWmCommand, &PaintDlg::OnCommand)
            .OnMessage(kWmHScroll, &PaintDlg::OnScroll)
            .OnMessage(kWmVScroll, &PaintDlg::OnScroll)
            .OnTimer(kTailTimer, &PaintDlg::OnBoardTimer)
            .OnTimer(kDragTimer, &PaintDlg::OnBoardTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(PaintDlg);

PaintDlg::PaintDlg(std::optional<Rect> boardRect, const BoardFolders& folders)
    : board_(*this, folders) {
    // Has to be set before InitWindow runs the board's initialisation; without a rectangle the
    // board keeps the one it was constructed with.
    if (boardRect) board_.m_rcBoard = *boardRect;
}

PaintDlg::~PaintDlg() = default;

ui::CreateSpec PaintDlg::Spec(win::Hwnd parent) {
    ui::CreateSpec spec;
    // HasParent and the functions that message the parent look this owner up again later.
    spec.owner = parent;
    spec.title = kBoardWindowClass;
    // A placeholder: the board places itself as it initialises.
    spec.options.rect = {0, 0, 1, 1};
    spec.options.visible = true;
    spec.options.colourKey = gfx::ToQColor(kColourKey);
    return spec;
}

void PaintDlg::InitWindow() {
    surface_->SetPainter([this](QPainter& p, const QRect& where) { Paint(p, where); });
    const Rect at = board_.OnInitDialog();
    // Rect holds edges, while MoveWindow takes a corner and a size, hence the conversion.
    win::MoveWindow(GetHWND(), {at.left, at.top, at.Width(), at.Height()});
}

void PaintDlg::Paint(QPainter& p, const QRect& where) {
    // OnPaint has to come first: it brings the frame up to date, and the copy below would
    // otherwise show the previous picture.
    board_.OnPaint();
    p.drawImage(where.topLeft(), board_.Frame());
}

bool PaintDlg::OnMouse(const ui::MouseInput&) {
    // The board takes every pointer input; its tools handle it.
    return true;
}

bool PaintDlg::OnKey(const ui::KeyInput& e) {
    // Escape anywhere in the board closes it.
    if (e.down && e.key == Qt::Key_Escape) {
        // Sent, not posted, so the close has been handled by the time this returns; no member is
        // touched afterwards.
        win::SendMessage(GetHWND(), win::kWmClose);
        return true;
    }
    return false;
}

win::Lresult PaintDlg::OnCloseMessage(win::Message& m) {
    // The board hears of the close while the window still exists; the default handling that
    // follows destroys it.
    board_.OnClose();
    return win::DefWindowProc(m);
}

win::Lresult PaintDlg::OnDrawDone(win::Message& m) {
    const std::string* url = m.Data<std::string>();
    // Three cases: a string answers 0, no string with wparam 0 answers 1, and no string with a
    // non-zero wparam is a malformed message that is logged and answers 0.
    if (url == nullptr && m.wparam != 0) {
        spdlog::warn("drawing board: page address without its text ignored");
        return 0;
    }
    // Page capture of an address is not offered yet: nothing changes.
    return url == nullptr ? 1 : 0;
}

win::Lresult PaintDlg::OnPagePart(win::Message& m) {
    if (m.Data<PagePart>() == nullptr) {
        // For this message lparam, not wparam, tells a malformed part from an empty message.
        if (m.lparam != 0) spdlog::warn("drawing board: page part without its page ignored");
        return 0;
    }
    // The page strip does not take pages yet; the part is freed with the message.
    return 0;
}

win::Lresult PaintDlg::OnPagesDone(win::Message&) { return 0; }

win::Lresult PaintDlg::OnOpenPictures(win::Message& m) {
    const std::string* list = m.Data<std::string>();
    if (list == nullptr && m.wparam != 0) {
        spdlog::warn("drawing board: picture list without its text ignored");
        return 0;
    }
    // Pictures as pages are not offered yet: an absent or empty list answers 1.
    return list == nullptr || list->empty() ? 1 : 0;
}

win::Lresult PaintDlg::OnInputDone(win::Message&) { return 0; }

// The question menu's commands and the page strip's scroll bars come with
// the questions and the strip.
win::Lresult PaintDlg::OnCommand(win::Message&) { return 0; }

win::Lresult PaintDlg::OnScroll(win::Message&) { return 0; }

void PaintDlg::OnBoardTimer(win::TimerId id) { board_.OnTimer(static_cast<int>(id)); }

Size PaintDlg::ClientSize() const {
    // The window's whole rectangle counts as client area; no frame or title bar is subtracted.
    const win::Rect r = GetRect();
    return {r.width, r.height};
}

int PaintDlg::ScreenHeight() const { return win::ScreenSize().height; }

bool PaintDlg::HasParent() const {
    // An owner handle can outlive its window, so both the handle and the window behind it are
    // tested.
    const win::Hwnd owner = GetHWND() != 0 ? win::GetOwner(GetHWND()) : 0;
    return owner != 0 && win::IsWindow(owner);
}

std::intptr_t PaintDlg::SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
    if (!HasParent()) return 0;
    // A result of 0 can mean no owner, a send without a result, or an owner that answered 0.
    return win::SendMessage(win::GetOwner(GetHWND()), msg, wParam, lParam).value_or(0);
}

void PaintDlg::PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (HasParent()) win::PostMessage(win::GetOwner(GetHWND()), msg, wParam, lParam);
}

void PaintDlg::SetTimer(int id, int periodMs) {
    win::SetTimer(GetHWND(), static_cast<win::TimerId>(id), std::chrono::milliseconds(periodMs));
}

void PaintDlg::KillTimer(int id) { win::KillTimer(GetHWND(), static_cast<win::TimerId>(id)); }

// Returns at once without calling the callback; false means that no drag was completed.
bool PaintDlg::TrackPointer(const std::function<void(Point)>&) { return false; }

void PaintDlg::SetCursorResource(int) {}

std::optional<Rect> PaintDlg::ShownEditorRect() const { return std::nullopt; }

}  // namespace crest::ink
