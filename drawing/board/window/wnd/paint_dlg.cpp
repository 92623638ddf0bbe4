/*
 * Hosts the drawing board: pointer, keys, messages, timers and scroll bars arrive here and go to
 * board_, which calls back for painting, cursors, dialogs and messages to the owner.
 * board_.OnPaint() updates the frame and returns the changed region, which is invalidated; Paint
 * then copies the frame out, and updating_ keeps these steps from nesting. InitWindow builds the
 * parts before the board initialises and sets placed_ last, which lets size changes and paint
 * requests through. A tracked drag runs a nested event loop, so the window's final step may have
 * to wait for it.
 */
#include "drawing/board/window/paint_dlg.h"

#include <spdlog/spdlog.h>
#include <unistd.h>
#include <QClipboard>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <chrono>
#include <map>

#include "drawing/board/board_colours.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/board_payloads.h"
#include "drawing/board/window/do_blank_wnd.h"
#include "drawing/board/window/draw_edit.h"
#include "drawing/control/tools/new_menu.h"
#include "drawing/control/tools/painted_surface.h"
#include "drawing/control/tools/web_browser_dlg.h"
#include "drawing/control/tools/x_scroll_bar.h"
#include "platform/ui/message_box.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/inkboard/PaintDlg.h"

namespace crest::ink {
namespace {

// X11 key codes of the left and right Ctrl keys; offscreen gives 0, which
// counts as left.
constexpr std::uint32_t kX11RightControl = 105;

std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (className == PaintedSurface::kClassName) return std::make_unique<PaintedSurface>();
    return nullptr;
}

BoardPointer PointerOf(const ui::MouseInput& e) {
    BoardPointer p;
    p.pt = {e.pos.x(), e.pos.y()};
    // Keeps the left and right buttons only; the mask relies on both sides using the same bits for
    // them.
    p.buttons = e.buttons & (BoardPointer::kButtonLeft | BoardPointer::kButtonRight);
    p.shift = (e.modifiers & ui::kModShift) != 0;
    p.control = (e.modifiers & ui::kModControl) != 0;
    return p;
}

// The cursor pictures of the board's cursor resources and their hot spots.
QPoint HotSpot(int id) {
    static const std::map<int, QPoint> spots = {{104, {1, 1}}, {1016, {2, 29}}};
    const auto it = spots.find(id);
    // Ids without an entry get (15, 15), while 104 gets (1, 1).
    return it == spots.end() ? QPoint(15, 15) : it->second;
}

// Keys of the text editor, seen before the editor gets them.
class EditorKeys final : public QObject {
  public:
    explicit EditorKeys(win::Hwnd board) : board_(board) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Closes the board when Escape is pressed with the focus in the editor, where the board's
        // own OnKey would not see it first. The key is not consumed: the base filter returns
        // false, so the editor receives it as well.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
            win::IsWindow(board_))
            win::SendMessage(board_, win::kWmClose);
        return QObject::eventFilter(watched, e);
    }

  private:
    win::Hwnd board_;
};

}  // namespace

const ui::BindingTable& PaintDlg::Table() {
    // Both scroll messages share OnScroll, which tells them apart by message id; the two timers
    // share OnBoardTimer, which passes the timer id on.
    static const ui::BindingTable table =
        ui::Bindings<PaintDlg>(kBoardWindowClass, {"PaintDlg.xml"})
            .Folder("inkboard")
            .Controls(MakeControl)
            .Bind(&PaintDlg::surface_, crest::skin::inkboard::PaintDlg::board)
            .Bind(&PaintDlg::editorPlace_, crest::skin::inkboard::PaintDlg::editor)
            .Bind(&PaintDlg::vbarPlace_, crest::skin::inkboard::PaintDlg::vscroll)
            .Bind(&PaintDlg::hbarPlace_, crest::skin::inkboard::PaintDlg::hscroll)
            .Bind(&PaintDlg::stdVPlace_, crest::skin::inkboard::PaintDlg::stdvscroll)
            .Bind(&PaintDlg::stdHPlace_, crest::skin::inkboard::PaintDlg::stdhscroll)
            .OnMessage(win::kWmClose, &PaintDlg::OnCloseMessage)
            .OnMessage(UM_DRAW_DONE, &PaintDlg::OnDrawDone)
            .OnMessage(UM_PAGE_PART, &PaintDlg::OnPagePart)
            .OnMessage(UM_PAGES_DONE, &PaintDlg::OnPagesDone)
            .OnMessage(UM_OPEN_PICTURES, &PaintDlg::OnOpenPictures)
            .OnMessage(UM_INPUT_DONE, &PaintDlg::OnInputDone)
            .OnMessage(UM_SET_ERASER_SIZE, &PaintDlg::OnSetEraserSize)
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
    // Takes effect because InitWindow calls OnInitDialog only later.
    if (boardRect) board_.m_rcBoard = *boardRect;
}

PaintDlg::~PaintDlg() = default;

ui::CreateSpec PaintDlg::Spec(win::Hwnd parent) {
    ui::CreateSpec spec;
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
    auto* edit = new CDrawEdit();
    edit->SetBoard(GetHWND());
    editor_.Attach(editorPlace_, edit);
    // Needs the widget that Attach has just set.
    WatchEditorKeys();
    MakeScrollBars();
    menu_ = std::make_unique<CNewMenu>(GetHWND());
    menu_->AppendItem(kCmdMindaxis, "Mindaxis");
    menu_->AppendItem(kCmdManySolutions, "一题多解");
    menu_->ConvertToOwnerDraw();
    // A new size reaches the board (WM_SIZE) before the layer follows it.
    AddMessageFilter([this](win::Message& m, win::Lresult&) {
        if (m.id == win::kWmWindowPosChanged) OnPlaced();
        return false;
    });
    // While placed_ is false, paint requests and size changes raised by the initialisation or by
    // the move below are ignored. client_ then records the resulting size as the baseline for
    // OnPlaced, and one full paint request covers everything so far.
    const Rect at = board_.OnInitDialog();
    win::MoveWindow(GetHWND(), {at.left, at.top, at.Width(), at.Height()});
    client_ = ClientSize();
    placed_ = true;
    RequestPaint(nullptr);
}

void PaintDlg::WatchEditorKeys() {
    editorKeys_ = std::make_unique<EditorKeys>(GetHWND());
    // Qt does not take ownership of an event filter: editorKeys_ keeps it alive, and OnDestroy
    // removes it from the widget.
    editor_.Widget()->installEventFilter(editorKeys_.get());
}

void PaintDlg::MakeScrollBars() {
    // Each direction gets two bars: the board's own CXScrollBar and a plain one for the standard
    // scroll range.
    for (bool vertical : {true, false}) {
        ui::WndHost* place = vertical ? vbarPlace_ : hbarPlace_;
        auto* bar = new CXScrollBar(vertical, GetHWND());
        // place is captured by value because the local variable ends with the loop pass, while the
        // bar keeps the functions.
        bar->SetPlacement([place](const QRect& r) { place->PlaceFloat(r); },
                          [place](bool shown) { place->SetVisible(shown); });
        place->AttachWidget(bar);
        (vertical ? vbar_ : hbar_) = bar;

        ui::WndHost* plainPlace = vertical ? stdVPlace_ : stdHPlace_;
        auto* plain = new ui::ScrollBar(vertical);
        plain->SetHandler(
            [this, vertical](int code, int pos) { return OnPlainScroll(vertical, code, pos); });
        plainPlace->AttachWidget(plain);
        (vertical ? stdV_ : stdH_) = plain;
    }
}

win::Lresult PaintDlg::HandleMessage(win::Message& m) {
    // The base class goes first, so the board learns of showing or hiding after the window has
    // dealt with it.
    const win::Lresult result = ui::SkinnedWindow::HandleMessage(m);
    if (m.id == win::kWmShowWindow) board_.OnShowWindow(m.wparam != 0);
    return result;
}

void PaintDlg::OnDestroy() {
    // An answer being typed is kept; the box goes with the board.
    board_.CloseBlankBox();
    menu_.reset();
    // A capture under way ends with the board; what it posted goes with the window.
    webDlg_.reset();
    if (editor_.Widget() != nullptr && editorKeys_)
        editor_.Widget()->removeEventFilter(editorKeys_.get());
    // Only asks the nested loop to stop; TrackPointer continues once the calls above the loop have
    // returned.
    if (tracking_ != nullptr) tracking_->End(false);
    HideEraserWindow();
}

void PaintDlg::OnFinalMessage(win::Hwnd hwnd) {
    // During a tracked drag the code that tracks is still on the stack: the
    // window's last step (which lets the layer free it) waits until it returns.
    if (tracking_ != nullptr) {
        // TrackPointer picks this handle up after its loop and carries out the postponed step.
        finalPending_ = hwnd;
        return;
    }
    ui::SkinnedWindow::OnFinalMessage(hwnd);
}

void PaintDlg::RequestPaint(const Rect* area) {
    if (!placed_ || GetHWND() == 0) return;
    // Given an area, this only marks it for repainting and leaves the board's update to Paint.
    // Without one, the board is updated at once and reports what changed.
    if (area != nullptr) {
        const Rect n = area->Normalized();
        InvalidateRect(QRect(n.left, n.top, n.Width(), n.Height()));
        return;
    }
    // The board's picture is brought up to date now, so the layer composes
    // exactly the areas that changed.
    if (updating_) return;
    // If OnPaint itself asks for a full repaint, the flag makes that inner request return instead
    // of recursing.
    updating_ = true;
    ShowChanges(board_.OnPaint());
    updating_ = false;
}

void PaintDlg::ShowChanges(const QRegion& changed) {
    // Rectangles are invalidated one by one, so two small changes in opposite corners do not
    // repaint everything between them.
    for (const QRect& r : changed) InvalidateRect(r);
}

void PaintDlg::Paint(QPainter& p, const QRect& where) {
    // Anything still pending is shown where it changed.
    if (!updating_) {
        updating_ = true;
        // The area being painted is left out, since it is about to be drawn anyway and
        // invalidating it would ask for another paint. If x 0 to 200 changed and where covers 0 to
        // 100, only the remainder is invalidated.
        ShowChanges(board_.OnPaint() - QRegion(where));
        updating_ = false;
    }
    p.drawImage(where.topLeft(), board_.Frame());
}

void PaintDlg::Tracking::End(bool up) {
    // The outcome is stored before the loop is told to quit, because TrackPointer reads it as soon
    // as exec returns.
    released = up;
    if (loop != nullptr) loop->quit();
}

// Blocks the caller until the drag ends while events keep being handled, calling onMove for each
// pointer move. True means the left button was released; a cancelled drag, a second drag during
// the first or a missing window gives false.
bool PaintDlg::TrackPointer(const std::function<void(Point)>& onMove) {
    if (tracking_ != nullptr || GetHWND() == 0) return false;
    QEventLoop loop;
    Tracking tracking{&onMove, &loop};
    // Points at a local variable, so it is valid only while the loop runs and is cleared right
    // after it.
    tracking_ = &tracking;
    // With the capture, moves and the release arrive even when the pointer leaves the window.
    ui::SkinnedWindow::SetCapture();
    loop.exec();
    tracking_ = nullptr;
    if (finalPending_) {
        // The window was destroyed during the drag. The handle is copied and the member cleared
        // before the base call, which may lead to this object being freed; no member is used after
        // it.
        const win::Hwnd gone = *finalPending_;
        finalPending_.reset();
        ui::SkinnedWindow::OnFinalMessage(gone);
        return false;
    }
    // tracking_ is already null here, so the capture loss caused by this release does not count as
    // a cancelled drag.
    ui::SkinnedWindow::ReleaseCapture();
    return tracking.released;
}

void PaintDlg::OnCaptureLost() {
    // A notice that comes while the window still holds the capture does not end the drag.
    if (tracking_ != nullptr && !HasCapture()) tracking_->End(false);
}

bool PaintDlg::OnMouse(const ui::MouseInput& e) {
    pointer_ = {e.pos.x(), e.pos.y()};
    // During a tracked drag the board's usual handlers get nothing: moves go to the callback,
    // releasing the left button completes the drag and pressing the right one cancels it.
    if (tracking_ != nullptr) {
        if (e.action == ui::MouseAction::kMove) (*tracking_->onMove)(pointer_);
        if (e.Is(ui::MouseAction::kUp, ui::MouseButton::kLeft)) tracking_->End(true);
        if (e.Is(ui::MouseAction::kDown, ui::MouseButton::kRight)) tracking_->End(false);
        return true;
    }
    const BoardPointer p = PointerOf(e);
    switch (e.action) {
        case ui::MouseAction::kMove:
            board_.OnMouseMove(p);
            break;
        case ui::MouseAction::kDown:
            if (e.button == ui::MouseButton::kLeft) {
                // Looked up at every left press, before the board reacts, because the eraser
                // window may have appeared or gone since the last one and PlaceEraserWindow uses
                // the stored handle.
                eraser_ = EraserWindow();
                board_.OnLButtonDown(p);
            } else if (e.button == ui::MouseButton::kRight) {
                board_.OnRButtonDown(p);
            }
            break;
        case ui::MouseAction::kUp:
            // Releasing the right button is deliberately without effect on the board.
            if (e.button == ui::MouseButton::kLeft) board_.OnLButtonUp(p);
            break;
        case ui::MouseAction::kDoubleClick:
            if (e.button == ui::MouseButton::kLeft) board_.OnLButtonDblClk(p);
            break;
        case ui::MouseAction::kWheel:
            board_.OnMouseWheel(e.wheelDelta, p.shift, p.control);
            break;
        default:
            break;
    }
    return true;
}

bool PaintDlg::OnKey(const ui::KeyInput& e) {
    // The two Ctrl keys are tracked apart by native code; any code other than the right key's, 0
    // included, counts as left.
    if (e.key == Qt::Key_Control)
        (e.nativeCode == kX11RightControl ? rightControl_ : leftControl_) = e.down;
    // Releases matter only for the Ctrl state above.
    if (!e.down) return false;
    if (e.key == Qt::Key_Escape) {
        // Escape ends a tracked drag; otherwise it closes the board.
        if (tracking_ != nullptr)
            tracking_->End(false);
        else
            win::SendMessage(GetHWND(), win::kWmClose);
        return true;
    }
    // Ctrl counts only if the left key is noted as down and the modifiers confirm it. If its
    // release went unnoticed, for example because another window had the focus, the clear modifier
    // still gives false; the right key alone gives false too.
    board_.OnKeyDown(e.key, leftControl_ && (e.modifiers & ui::kModControl) != 0);
    return false;
}

win::Lresult PaintDlg::OnCloseMessage(win::Message& m) {
    // The board acts on the close while its window still exists.
    board_.OnClose();
    return win::DefWindowProc(m);
}

win::Lresult PaintDlg::OnDrawDone(win::Message& m) {
    const std::string* url = m.Data<std::string>();
    // A missing string is malformed only when wparam is non-zero. With wparam 0 the null pointer
    // goes on to the board, whose answer is returned.
    if (url == nullptr && m.wparam != 0) {
        spdlog::warn("drawing board: page address without its text ignored");
        return 0;
    }
    return board_.OnDrawDone(url);
}

win::Lresult PaintDlg::OnPagePart(win::Message& m) {
    auto* part = m.Data<PagePart>();
    if (part == nullptr) {
        if (m.lparam != 0) spdlog::warn("drawing board: page part without its page ignored");
        return 0;
    }
    // The page is moved out of the message's payload, so the part must not be read again
    // afterwards.
    board_.OnPagePart(std::move(part->page));
    return 0;
}

win::Lresult PaintDlg::OnPagesDone(win::Message&) {
    board_.OnPagesDone();
    return 0;
}

win::Lresult PaintDlg::OnOpenPictures(win::Message& m) {
    const std::string* list = m.Data<std::string>();
    // Same rule as for the page address: null with wparam 0 is a valid request and reaches the
    // board as null.
    if (list == nullptr && m.wparam != 0) {
        spdlog::warn("drawing board: picture list without its text ignored");
        return 0;
    }
    return board_.OnOpenPictures(list);
}

win::Lresult PaintDlg::OnInputDone(win::Message&) { return board_.OnInputDone(); }

win::Lresult PaintDlg::OnCommand(win::Message& m) {
    // Only the low word is the command: 0x00010010 gives 0x10.
    board_.OnCommand(static_cast<std::uint32_t>(m.wparam & 0xFFFF));
    return 0;
}

win::Lresult PaintDlg::OnScroll(win::Message& m) {
    // The low word is the scroll code and the high word the position, matching what OnPlainScroll
    // packs.
    const int code = static_cast<int>(m.wparam & 0xFFFF);
    const int thumb = static_cast<int>((m.wparam >> 16) & 0xFFFF);
    if (m.id == kWmVScroll)
        board_.OnVScroll(code, thumb);
    else
        board_.OnHScroll(code, thumb);
    return 0;
}

void PaintDlg::OnPlaced() {
    const Size now = ClientSize();
    // A move without a new size is not passed on, nor is anything before InitWindow has finished.
    if (!placed_ || now == client_) return;
    // Stored before the board is told, so a placement message raised during OnSize is compared
    // with the new size.
    client_ = now;
    board_.OnSize();
    // Follows OnSize, since the board may change its scroll ranges there.
    PlacePlainBars();
}

BoardScrollBar* PaintDlg::ScrollBar(bool vertical) { return vertical ? vbar_ : hbar_; }

StandardScroll PaintDlg::GetStandardScroll(bool vertical) const {
    // Index 1 is vertical and index 0 horizontal, here and wherever stdScroll_ is used.
    return stdScroll_[vertical ? 1 : 0];
}

void PaintDlg::SetStandardScroll(bool vertical, const StandardScroll& scroll) {
    // Kept even when no bar exists yet, so GetStandardScroll returns what was last set.
    stdScroll_[vertical ? 1 : 0] = scroll;
    ui::ScrollBar* bar = vertical ? stdV_ : stdH_;
    if (bar == nullptr) return;
    bar->SetScrollInfo(scroll.min, scroll.max, scroll.page, scroll.pos);
    PlacePlainBars();
}

void PaintDlg::PlacePlainBars() {
    const Size client = ClientSize();
    // A bar is shown only if its range is not empty. A hidden bar has thickness 0 below, which
    // gives the other one the full length. In an 800 by 600 client with both bars 16 thick, the
    // vertical one starts at x 784 and is 584 high, and the horizontal one starts at y 584 and is
    // 784 wide.
    const bool v = stdScroll_[1].max > stdScroll_[1].min;
    const bool h = stdScroll_[0].max > stdScroll_[0].min;
    const int vw = v && stdV_ != nullptr ? stdV_->sizeHint().width() : 0;
    const int hh = h && stdH_ != nullptr ? stdH_->sizeHint().height() : 0;
    if (stdVPlace_ != nullptr) {
        stdVPlace_->SetVisible(v);
        if (v) stdVPlace_->PlaceFloat(QRect(client.cx - vw, 0, vw, client.cy - hh));
    }
    if (stdHPlace_ != nullptr) {
        stdHPlace_->SetVisible(h);
        if (h) stdHPlace_->PlaceFloat(QRect(0, client.cy - hh, client.cx - vw, hh));
    }
}

// The plain bars report with the codes the board's scroll messages carry.
static_assert(ui::ScrollBar::kLineUp == kSbLineUp && ui::ScrollBar::kLineDown == kSbLineDown &&
              ui::ScrollBar::kPageUp == kSbPageUp && ui::ScrollBar::kPageDown == kSbPageDown &&
              ui::ScrollBar::kTop == kSbTop && ui::ScrollBar::kBottom == kSbBottom &&
              ui::ScrollBar::kThumbTrack == kSbThumbTrack);

int PaintDlg::OnPlainScroll(bool vertical, int code, int pos) {
    // Packs both values into one word: code 5 at position 300 gives 0x012C0005. The position has
    // 16 bits, 0 to 65535.
    const auto wparam =
        (static_cast<win::Wparam>(pos & 0xFFFF) << 16) | static_cast<win::Wparam>(code);
    // Sent, not posted, so the board has handled the scroll and stored any new position before it
    // is read below.
    win::SendMessage(GetHWND(), vertical ? kWmVScroll : kWmHScroll, wparam, 0);
    // The board decided where the bar stands.
    return stdScroll_[vertical ? 1 : 0].pos;
}

void PaintDlg::StartPageCapture(const std::string& url) {
    // Created for the first capture and reused until OnDestroy releases it.
    if (!webDlg_) webDlg_ = std::make_unique<CWebBrowserDlg>(GetHWND());
    webDlg_->OnDrawDone(url);
}

win::Lresult PaintDlg::OnSetEraserSize(win::Message& m) {
    board_.OnSetEraserSize(m.lparam);
    return 0;
}

void PaintDlg::OnBoardTimer(win::TimerId id) { board_.OnTimer(static_cast<int>(id)); }

Size PaintDlg::ClientSize() const {
    const win::Rect r = GetRect();
    return {r.width, r.height};
}

int PaintDlg::ScreenHeight() const { return win::ScreenSize().height; }

bool PaintDlg::HasParent() const {
    // Asked anew for each message to the owner, because the owner may close while the board stays
    // open.
    const win::Hwnd owner = GetHWND() != 0 ? win::GetOwner(GetHWND()) : 0;
    return owner != 0 && win::IsWindow(owner);
}

std::intptr_t PaintDlg::SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                                     std::intptr_t lParam) {
    if (!HasParent()) return 0;
    // The caller cannot tell a missing owner or a send without a result from an answer of 0.
    return win::SendMessage(win::GetOwner(GetHWND()), msg, wParam, lParam).value_or(0);
}

void PaintDlg::PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (HasParent()) win::PostMessage(win::GetOwner(GetHWND()), msg, wParam, lParam);
}

std::intptr_t PaintDlg::SendToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                                         win::Payload* borrowed) {
    if (!HasParent()) return 0;
    // The payload stays the caller's. Because the send finishes before returning, it may live on
    // the caller's stack, as in SendInputDone.
    return win::SendMessage(win::GetOwner(GetHWND()), msg, wParam, 0, borrowed).value_or(0);
}

void PaintDlg::PostToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                                std::unique_ptr<win::Payload> payload) {
    // A failed post frees the payload with its result.
    if (HasParent()) win::PostMessage(win::GetOwner(GetHWND()), msg, wParam, 0, std::move(payload));
}

Point PaintDlg::ClientToScreen(Point pt) const {
    const win::Rect r = GetRect();
    // The client area starts at the window's corner, so adding that is enough: a board at (100,
    // 50) maps (10, 20) to (110, 70).
    return {r.x + pt.x, r.y + pt.y};
}

// The box is kept as a handle and looked up on each use, so no pointer to it is stored that could
// outlast the window.
CDoBlankWnd* PaintDlg::BlankBoxWindow() const { return ui::FromHandle<CDoBlankWnd>(blankBox_); }

BoardBlankBox* PaintDlg::CreateBlankBox() {
    // One box at a time: while one is open the answer is null, not the existing box, which
    // BlankBox() returns.
    if (BlankBoxWindow() != nullptr) return nullptr;
    blankBox_ = ui::Open<CDoBlankWnd>(CDoBlankWnd::Spec(), GetHWND());
    return BlankBoxWindow();
}

BoardBlankBox* PaintDlg::BlankBox() { return BlankBoxWindow(); }

void PaintDlg::OpenQuestionMenu(Point screen) {
    // The menu exists from InitWindow until OnDestroy.
    if (menu_) menu_->TrackPopupMenu(QPoint(screen.x, screen.y));
}

void PaintDlg::SendInputDone(const std::string& text, const Rect& rect) {
    if (!HasParent()) return;
    InputDone done;
    done.text = text;
    done.rect = rect;
    win::SendMessage(win::GetOwner(GetHWND()), UM_INPUT_DONE, 0, 0, &done);
}

void PaintDlg::SendImagePasted(const std::string& path) {
    if (!HasParent()) return;
    // Wraps the path as a message payload; it is a local variable, which the synchronous send
    // below allows.
    win::Boxed<std::string> pasted(path);
    win::SendMessage(win::GetOwner(GetHWND()), UM_IMAGE_PASTED, 0, 0, &pasted);
}

std::optional<std::string> PaintDlg::ChooseSavePath(SaveDialogKind kind) {
    ui::SaveFileRequest ask;
    ask.owner = GetHWND();
    ask.suggestedName = "未命名";
    // Pictures offer three formats with bmp as the default extension; any other kind is saved as
    // crd.
    if (kind == SaveDialogKind::kPicture) {
        ask.defaultExtension = "bmp";
        ask.filters = {
            {"BMP 图片格式", {"*.bmp"}}, {"PNG 图片格式", {"*.png"}}, {"JPG 图片格式", {"*.jpg"}}};
    } else {
        ask.defaultExtension = "crd";
        ask.filters = {{"CRD 文件格式", {"*.crd"}}};
    }
    return ui::ChooseFileToSave(ask);
}

void PaintDlg::ShowMessage(const std::string& text) {
    ui::ShowMessageBox(GetHWND(), kBoardMessageTitle, text);
}

QImage PaintDlg::ClipboardImage() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The image is null both without a clipboard and when the clipboard holds no picture, so
    // callers need only test isNull().
    return clipboard == nullptr ? QImage() : clipboard->image();
}

void PaintDlg::SetTimer(int id, int periodMs) {
    // OnBoardTimer casts the id back, so the board sees the same number it passed in.
    win::SetTimer(GetHWND(), static_cast<win::TimerId>(id), std::chrono::milliseconds(periodMs));
}

void PaintDlg::KillTimer(int id) { win::KillTimer(GetHWND(), static_cast<win::TimerId>(id)); }

void PaintDlg::SetCursorResource(int id) {
    // Id 104, for instance, loads cursors/104.png with the hot spot (1, 1).
    SetCursorImage("cursors/" + std::to_string(id) + ".png", HotSpot(id));
}

void PaintDlg::SetCursor(BoardCursor cursor) {
    switch (cursor) {
        case BoardCursor::kCross:
            return ui::SkinnedWindow::SetCursor(ui::CursorShape::kCross);
        case BoardCursor::kIBeam:
            return ui::SkinnedWindow::SetCursor(ui::CursorShape::kIBeam);
        case BoardCursor::kHand:
            return ui::SkinnedWindow::SetCursor(ui::CursorShape::kHand);
        default:
            return ui::SkinnedWindow::SetCursor(ui::CursorShape::kArrow);
    }
}

win::Hwnd PaintDlg::EraserWindow() {
    // Only this process's: the booth's sketchpad has a window of that title too.
    const win::Hwnd found = win::FindWindow("", kEraserWindowTitle);
    // 0 stands both for no such window and for one that belongs to another process.
    return found != 0 && win::ProcessOfWindow(found) == static_cast<int>(getpid()) ? found : 0;
}

void PaintDlg::PlaceEraserWindow(Point centre, int side) {
    // The handle dates from the last left press, and the window may have closed since then.
    if (eraser_ == 0 || !win::IsWindow(eraser_)) return;
    // The board's point on the screen, so the window is centred on the pointer.
    const win::Rect board = GetRect();
    // Half the side is subtracted in whole pixels: for side 31 that is 15, so centre (100, 80) on
    // a board at (0, 0) puts the corner at (85, 65).
    win::MoveWindow(eraser_,
                    {board.x + centre.x - side / 2, board.y + centre.y - side / 2, side, side});
    win::ShowWindow(eraser_, true);
}

void PaintDlg::HideEraserWindow() {
    // eraser_ keeps its value, so the next PlaceEraserWindow can show the same window again.
    if (eraser_ != 0 && win::IsWindow(eraser_)) win::ShowWindow(eraser_, false);
}

}  // namespace crest::ink
