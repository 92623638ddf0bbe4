/*
 * Carries out the host's drawing calls against one board window at a time. The board is kept as a
 * handle and looked up again through Board() for each call, so a board that has closed is met as
 * null. GetState() is 1 when a board exists and the cell shared with it holds 1; methods built on
 * OpenBoard answer with a refusal text otherwise, while others simply do nothing without a board.
 * Opening a file makes a board first, loads into it and then usually centres it. An empty text
 * means that there is nothing to report, and some failures go to the log alone.
 */
#include "drawing/control/session/capture_session.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "board_seams.h"
#include "drawing/board/board_messages.h"
#include "drawing/board/debug_trace.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/window/paint_dlg.h"
#include "drawing/control/capture_interface.h"
#include "drawing/control/transfer_file.h"
#include "drawing/control/web_address.h"
#include "drawing/control/web_download.h"
#include "platform/gfx/image_codec.h"
#include "platform/gfx/screen_source.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/window_stack.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::ink {
namespace {

// The length test comes first because the subtraction would wrap around for a text shorter than
// the tail. The comparison minds case, so "a.BMP" does not end with ".bmp".
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Uploads of sessions that are gone, kept until their workers end so that
// destroying a control does not cancel what its host asked to send.
class ParkedUploads {
  public:
    static void Park(std::shared_ptr<WebUploads> uploads) {
        // One list for the whole process, made on first use, so it outlives the session that parks
        // into it.
        static ParkedUploads parked;
        std::lock_guard lock(parked.mutex_);
        // Finished sets are swept out on each call, which keeps the list from growing with every
        // session. A set that ends later stays until the next session is destroyed.
        std::erase_if(parked.uploads_,
                      [](const std::shared_ptr<WebUploads>& u) { return !Running(*u); });
        // Only a set with a running upload is kept; otherwise this reference is simply dropped
        // when the function returns.
        if (Running(*uploads)) parked.uploads_.push_back(std::move(uploads));
    }

  private:
    // Looks at the current job of both kinds, image and document. A kind without a job is skipped,
    // and one running job is enough.
    static bool Running(const WebUploads& u) {
        for (UploadKind kind : {UploadKind::kImage, UploadKind::kDocument}) {
            const auto job = u.Current(kind);
            if (job && job->GetState() == UploadJob::State::kRunning) return true;
        }
        return false;
    }
    std::mutex mutex_;  // guards uploads_
    std::vector<std::shared_ptr<WebUploads>> uploads_;
};

}  // namespace

// uploads_ is made from env_.transfers, so env_ must be declared before it in the class: members
// are initialized in declaration order, whatever the order written here.
CCaptureSession::CCaptureSession(SessionEnvironment environment)
    : env_(std::move(environment)),
      state_(std::make_shared<OwnerState>()),
      uploads_(std::make_shared<WebUploads>(env_.transfers)) {
    // Without a data folder backgroundFile_ stays empty, which CaptureScreenRect takes as the sign
    // to grab nothing.
    if (!env_.folders.data.empty())
        backgroundFile_ = env_.folders.data + "/" + kBackgroundFileName;
    else
        spdlog::error("drawing control: no data folder, so no screen capture can be kept");
    // The board window has no system scroll bars: the session's bars are
    // ranges only, and take no room.
    m_nHScrollHeight = 0;
    // These two zeros go into SizeScrollBars as the bars' thickness.
    m_nVScrollWidth = 0;
}

// Hands the uploads over instead of letting them go with the session, so one that is still running
// can finish.
CCaptureSession::~CCaptureSession() { ParkedUploads::Park(std::move(uploads_)); }

// Finds the window object behind the handle afresh on each call. Callers test for null, and should
// not keep the pointer across anything that can close the board, such as a dialog.
PaintDlg* CCaptureSession::Board() const {
    return board_ != 0 ? ui::FromHandle<PaintDlg>(board_) : nullptr;
}

// Gives 0 rather than a stale handle once the board is gone, even though board_ itself still holds
// the old value.
win::Hwnd CCaptureSession::BoardWindow() const { return Board() != nullptr ? board_ : 0; }

// Needs both a live board and a cell of 1. A board for pictures or a web page starts with 0, so it
// exists, yet counts as not open until its cell is set.
std::uint8_t CCaptureSession::GetState() const {
    return Board() != nullptr && state_->Get() == 1 ? 1 : 0;
}

// Runs apply on the open board and answers with an empty text, or skips apply and answers with the
// refusal. The short setters share it, so they need no board test of their own.
std::string CCaptureSession::OnOpenBoard(const std::function<void(PaintDlg&)>& apply) {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    apply(*dlg);
    return "";
}

// Writes refusal only when it returns null; on success the caller's text stays as it was.
PaintDlg* CCaptureSession::OpenBoard(std::string* refusal) const {
    if (GetState() != 1) {
        *refusal = kUseCaptureFirst;
        return nullptr;
    }
    return Board();
}

std::string CCaptureSession::CurrentFolder() const {
    // The environment's own answer comes first, then the process's working directory, and "." if
    // that cannot be read.
    if (env_.currentFolder) return env_.currentFolder();
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
}

// --- board creation

bool CCaptureSession::CreateBoard(Form form, const SessionRect& r, bool ppt) {
    // One board at a time: one left behind would stay on the screen with
    // nothing to close it.
    if (PaintDlg* old = Board()) {
        // The old board is emptied at once, but its close is only posted, so its window can still
        // exist while the new one is being made.
        old->Board().Drawing().RemoveAllEntities();
        win::PostMessage(board_, win::kWmClose);
    }
    board_ = 0;
    // A fresh cell for the new board. The old board holds the previous one, so what it writes
    // there while closing cannot change the new board's state.
    state_ = std::make_shared<OwnerState>();
    // Besides writing a one-pixel picture, this sets the session's stored rectangle to {0, 0, 1,
    // 1}, whose corner SaveThroughDialog uses later.
    if (form == Form::kDefault) CaptureScreenRect({0, 0, 1, 1});

    // The desktop flag overrides the parent for the default and rectangle forms only; the picture,
    // web page and question forms use m_pParent whatever the flag says.
    win::Hwnd owner = m_pParent;
    if ((form == Form::kDefault || form == Form::kRectangle) && m_bDesktopParent) owner = 0;
    // A parent that is gone can own nothing.
    if (owner != 0 && !win::IsWindow(owner)) owner = 0;
    // Stays empty for the page forms, which thus ask for no particular place.
    std::optional<Rect> at;
    if (form == Form::kDefault) at = Rect{0, 0, 1, 1};
    if (form == Form::kRectangle) at = r;

    const win::Hwnd made = ui::Open<PaintDlg>(PaintDlg::Spec(owner), at, env_.folders);
    PaintDlg* dlg = made != 0 ? ui::FromHandle<PaintDlg>(made) : nullptr;
    // On failure board_ is still 0 and the cell is new, so the session is left as if no board had
    // been opened.
    if (dlg == nullptr) {
        spdlog::error("drawing control: the drawing board could not be made");
        return false;
    }
    board_ = made;
    PaintBoard& board = dlg->Board();
    if (form == Form::kPictures || form == Form::kWebPage || form == Form::kQuestions) {
        board.m_bPageMode = true;
        // The ppt argument matters for pictures alone; with the other forms it is ignored.
        if (form == Form::kPictures && ppt) board.m_bPPT = true;
    }
    // From here on the board and the session share one cell, so a value the board sets shows up in
    // GetState().
    board.SetOwnerState(state_);
    board.m_nLineWidth = 5;
    // Only the rectangle form is placed and shown here. Boards made for opening a file are mostly
    // placed and shown by Centre() once their content is loaded.
    if (form == Form::kRectangle) {
        win::SetTopmost(made, true);
        win::MoveWindow(made, {r.left, r.top, r.Width(), r.Height()});
        win::ShowWindow(made, true);
    }
    // Pictures and web pages open once the board reports its pages ready.
    state_->Set(form == Form::kPictures || form == Form::kWebPage ? 0 : 1);
    return true;
}

// True means that a new board was made by this call. False covers both a board that was open
// already and one that could not be made, so callers look at Board() afterwards to tell them
// apart.
bool CCaptureSession::EnsureBoard() {
    if (GetState() == 1) return false;
    return CreateBoard(Form::kDefault);
}

// --- capture

bool CCaptureSession::CaptureScreenRect(const SessionRect& r) {
    // The rectangle is stored before the test below, so it is remembered even when no picture can
    // be kept.
    m_nLeft = r.left;
    m_nTop = r.top;
    m_nRight = r.right;
    m_nBottom = r.bottom;
    if (backgroundFile_.empty()) return false;
    const QImage screen = gfx::GrabScreen();
    // QImage::copy fills whatever lies beyond the screen with zero pixels, so a rectangle that
    // hangs over the edge still gives a picture of its full size.
    const QImage area = screen.copy(QRect(r.left, r.top, r.Width(), r.Height()))
                            .convertToFormat(QImage::Format_RGB32);
    return SaveWindowPicture(area, backgroundFile_);
}

// Writes a BMP and reports success. A null picture, as a failed grab would give, is logged and
// refused before the file is touched.
bool CCaptureSession::SaveWindowPicture(const QImage& picture, const std::string& path) {
    if (picture.isNull()) {
        spdlog::warn("drawing control: nothing to capture for {}", path);
        return false;
    }
    std::string why;
    if (!gfx::SaveImageFile(picture, path, gfx::ImageFormat::kBmp, -1, &why)) {
        spdlog::error("drawing control: {} not written: {}", path, why);
        return false;
    }
    return true;
}

std::string CCaptureSession::CaptureImageFromPoint(const SessionRect& r) {
    // The reverse of the usual test: a capture is refused while a board is open, and allowed when
    // there is none.
    if (GetState() == 1) return kHasCaptured;
    if (!IsValidCaptureRect(r)) return kInvalidParamers;
    CaptureScreenRect(r);
    return "";
}

std::string CCaptureSession::CaptureImageFromHandle(win::Hwnd window) {
    if (GetState() == 1) return kHasCaptured;
    // Goes to the current folder, not to backgroundFile_ in the data folder, which is where
    // CaptureImageFromPoint writes.
    const std::string path = CurrentFolder() + "/" + kBackgroundFileName;
    // The picture is made by letting the window render itself, so it works only for windows this
    // program draws.
    ui::SkinnedWindow* shown = ui::WindowFromHandle(window);
    const auto info = win::GetWindowInfo(window);
    if (shown == nullptr || !info) {
        spdlog::warn("drawing control: window {} is none of this program's, so it is not printed",
                     window);
        return "";
    }
    QImage picture = shown->Render().convertToFormat(QImage::Format_RGB32);
    // Brought to the window's reported size from the top left corner: a rendering of 200 by 100
    // for a window of 150 by 80 is cut to 150 by 80, and a smaller one is padded.
    if (picture.size() != QSize(info->rect.width, info->rect.height))
        picture = picture.copy(0, 0, info->rect.width, info->rect.height);
    SaveWindowPicture(picture, path);
    return "";
}

std::string CCaptureSession::MoveImage(const SessionRect& r) {
    // Checked before anything is stored, so a bad rectangle leaves the previous one in place.
    if (!IsValidCaptureRect(r)) return kInvalidParamers;
    m_nLeft = r.left;
    m_nTop = r.top;
    m_nRight = r.right;
    m_nBottom = r.bottom;
    // In page mode the window takes the rectangle uncut, and a missing board is not created.
    if (m_bPageMode) {
        if (Board() != nullptr) win::MoveWindow(board_, {r.left, r.top, r.Width(), r.Height()});
        return "";
    }
    if (GetState() == 1) {
        PaintDlg* dlg = Board();
        const BoardBackground& bg = dlg->Board().m_bmBackground;
        // The window is fitted to the background's size here, unlike in page mode.
        Placement p = CutToBackground(r, bg.width, bg.height);
        // Outside editing, the size comes from the last SetScale call with fractions dropped, and
        // the rectangle decides the position alone. A scale of 640.5 by 480 gives a window of 640
        // by 480.
        if (!m_bEditing) {
            p.width = static_cast<int>(m_fScaleH);
            p.height = static_cast<int>(m_fScaleV);
        }
        win::MoveWindow(board_, p);
        dlg->Board().Invalidate(nullptr, true);
        return "";
    }
    // With no open board the call creates one in the given rectangle, and CreateBoard also places
    // and shows it.
    CreateBoard(Form::kRectangle, r);
    return "";
}

// Works from the size in m_rcBoard, so callers load the document or picture first. The window is
// moved before it is shown, which avoids a flash at its old place.
void CCaptureSession::Centre(Centring how, bool topmost, bool scrollBars) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    const win::Size screen = win::ScreenSize();
    const Rect& rc = dlg->Board().m_rcBoard;
    const Placement p = CentreBoard(how, screen.width, screen.height, rc.Width(), rc.Height());
    win::SetTopmost(board_, topmost);
    win::MoveWindow(board_, p);
    win::ShowWindow(board_, true);
    if (scrollBars) UpdateScrollBars();
}

void CCaptureSession::UpdateScrollBars() {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    // Uses the window's present size, which is why Centre() moves the window before calling this.
    const win::Rect r = dlg->GetRect();
    const BoardBackground& bg = dlg->Board().m_bmBackground;
    ScrollBarsIn in;
    in.windowWidth = r.width;
    in.windowHeight = r.height;
    // The previous result is fed back in, so the calculation knows which bars the window already
    // had; scroll_ then keeps the new result for the next call.
    in.hadHorizontal = scroll_.horizontal;
    in.hadVertical = scroll_.vertical;
    in.horizontalBarHeight = m_nHScrollHeight;
    in.verticalBarWidth = m_nVScrollWidth;
    in.backgroundWidth = bg.width;
    in.backgroundHeight = bg.height;
    scroll_ = SizeScrollBars(in);
    // Both positions start at 0, so no content scrolls back.
    win::SetTopmost(board_, true);
    win::MoveWindow(board_, {r.x, r.y, scroll_.windowWidth, scroll_.windowHeight});
    win::ShowWindow(board_, true);
}

// --- tools

std::string CCaptureSession::SelectTool(int code) {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    dlg->FocusBoard();
    PaintBoard& board = dlg->Board();
    // Tool 4 is the text tool set by DrawMyText. Its input is ended while it is still the current
    // tool, before the new code overwrites it.
    if (board.m_nTool == 4) board.EndTextInput(false);
    board.m_nTool = static_cast<std::int16_t>(code);
    return "";
}

// Picks tool 0 and puts its two flags back to plain strokes. Board() can be used without a test
// after an empty text, because SelectTool has just found the board.
std::string CCaptureSession::DrawPen(int paint) {
    std::string text = SelectTool(0);
    if (!text.empty()) return text;
    PaintBoard& board = Board()->Board();
    board.m_bMaskPen = true;
    // Plain strokes again after the smart pen, which nothing else turns off.
    board.m_bSmartPen = false;
    // Other values leave the cursor mode as it was. The mode is a global, so it is not tied to
    // this board.
    if (paint == 1 || paint == 2) g_nPenCursorMode = paint;
    return "";
}

std::string CCaptureSession::SolidDrawPen() {
    std::string text = SelectTool(6);
    // The counterpart of DrawPen, which turns the same flag on; SetColorAlpha changes it as well.
    if (text.empty()) Board()->Board().m_bMaskPen = false;
    return text;
}

// Uses the same tool 0 as DrawPen, and m_bSmartPen is what sets the two apart.
std::string CCaptureSession::DrawZNB() {
    std::string text = SelectTool(0);
    if (text.empty()) Board()->Board().m_bSmartPen = true;
    return text;
}

std::string CCaptureSession::DrawMyText() {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    dlg->FocusBoard();
    // Set directly instead of through SelectTool, so choosing the text tool again does not end a
    // text that is being typed.
    dlg->Board().m_nTool = 4;
    dlg->Editor().SetLimitText(200);
    return "";
}

// Type 0 selects tool 17 and any other value tool 18.
std::string CCaptureSession::DrawCube(int type) { return SelectTool(type != 0 ? 18 : 17); }

std::string CCaptureSession::DrawPolyGons(int corners) {
    std::string text = SelectTool(14);
    // A global, changed only once the tool has been accepted, so a refused call keeps the earlier
    // number of corners.
    if (text.empty()) g_nPolygonSides = corners;
    return text;
}

std::string CCaptureSession::SetColor(int red, int green, int blue) {
    return OnOpenBoard([&](PaintDlg& dlg) {
        dlg.Board().m_crPen = gfx::Rgb(red, green, blue);
        // The text editor takes the pen's colour too, so typed text and strokes match.
        dlg.Editor().SetTextColor(dlg.Board().m_crPen);
    });
}

std::string CCaptureSession::SetLineSize(int width) {
    // The board holds the width in one byte, so values from 0 to 255 arrive unchanged.
    return OnOpenBoard(
        [&](PaintDlg& dlg) { dlg.Board().m_nLineWidth = static_cast<std::uint8_t>(width); });
}

std::string CCaptureSession::SetFontSize(int size) {
    return OnOpenBoard([&](PaintDlg& dlg) {
        dlg.Board().m_nFontSize = static_cast<std::uint8_t>(size);
        dlg.Editor().SetFontSize(size);
    });
}

std::string CCaptureSession::SetColorAlpha(bool on) {
    return OnOpenBoard([&](PaintDlg& dlg) { dlg.Board().m_bMaskPen = on; });
}

std::string CCaptureSession::SetTail(bool on) {
    return OnOpenBoard([&](PaintDlg& dlg) { dlg.Board().m_bTail = on; });
}

std::string CCaptureSession::SetTimeSpan(int period) {
    return OnOpenBoard([&](PaintDlg& dlg) {
        // At least 1, so 0 and negative periods from the host become 1. The timer is then stopped
        // and set again, because a running one would keep its old period.
        dlg.Board().m_nTimerInterval = std::max(1, period);
        dlg.KillTimer(kTailTimer);
        dlg.SetTimer(kTailTimer, dlg.Board().m_nTimerInterval);
    });
}

std::string CCaptureSession::SetTailLength(int length) {
    // At least 1, so 0 or a negative length becomes 1.
    return OnOpenBoard([&](PaintDlg& dlg) { dlg.Board().m_nTailLength = std::max(1, length); });
}

// --- drawing

std::string CCaptureSession::Clear() {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    dlg->FocusBoard();
    dlg->Board().Clear();
    return "";
}

std::string CCaptureSession::Undo() {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    // An empty drawing is the test for having nothing to undo.
    if (dlg->Board().Drawing().IsEmpty()) return kCanNotUndo;
    // Undoing a step block answers false, yet it undid.
    dlg->Board().Undo();
    return "";
}

std::string CCaptureSession::Redo() {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    if (!dlg->Board().HasRedo()) return kCanNotRedo;
    dlg->FocusBoard();
    dlg->Board().Redo();
    dlg->Board().Invalidate(nullptr, true);
    return "";
}

std::string CCaptureSession::StepSave() {
    // Asks Board() directly, so it also works on a board whose cell is still 0. A missing board
    // and a failed save give the same text.
    PaintDlg* dlg = Board();
    if (dlg == nullptr || !dlg->Board().StepSave()) return kHasNotSaved;
    return "";
}

std::string CCaptureSession::Close() {
    if (PaintDlg* dlg = Board()) {
        PaintBoard& board = dlg->Board();
        // Emptied right away, since the posted close is handled later and the board lives on until
        // then.
        board.Drawing().RemoveAllEntities();
        board.m_savedBlocks.clear();
        board.m_stepPoints.clear();
        win::PostMessage(board_, win::kWmClose);
    }
    // Forgotten at once, so the next call already sees no board. Closing without a board does no
    // harm and gives the same empty text.
    board_ = 0;
    // The closing board keeps its own cell; the next board gets a new one.
    state_ = std::make_shared<OwnerState>();
    return "";
}

std::string CCaptureSession::IsDrawing() const {
    const PaintDlg* dlg = Board();
    return dlg != nullptr && dlg->Board().m_bIsDrawing ? "1" : "0";
}

bool CCaptureSession::HandWritingIsExist() const {
    const PaintDlg* dlg = Board();
    // Needs both something in the drawing and recorded step points. The cast is there to reach
    // Drawing() from a const method, and only IsEmpty() is called on it.
    return dlg != nullptr && !const_cast<PaintDlg*>(dlg)->Board().Drawing().IsEmpty() &&
           !dlg->Board().m_stepPoints.empty();
}

// --- files

void CCaptureSession::TakeDocumentPicture(PaintDlg& dlg) {
    // A document without a picture leaves the present background alone.
    const QImage picture = dlg.Board().m_doc.Snapshot();
    if (picture.isNull()) return;
    std::string why;
    auto file = TransferFile::Create(".bmp", &why);
    if (!file) {
        spdlog::warn("drawing control: the document's picture cannot be shown: {}", why);
        return;
    }
    // The picture goes through a file because LoadBackground takes a path; file stays in scope
    // until that call has returned.
    if (SaveWindowPicture(picture.convertToFormat(QImage::Format_RGB32), file->Path()))
        dlg.Board().LoadBackground(file->Path());
}

std::string CCaptureSession::OpenDocumentInto(const std::string& path, Centring how, bool created) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return "";
    // The document's own picture becomes the background only on a board made for this call; a
    // board that was open already keeps the background it had. Centring happens even if the
    // document could not be opened.
    if (dlg->Board().OpenDocument(path) && created) TakeDocumentPicture(*dlg);
    Centre(how, true, true);
    return "";
}

std::string CCaptureSession::OpenPictureInto(const std::string& path, Centring how, bool topmost,
                                             bool scrollBars) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return "";
    dlg->Board().LoadBackground(path);
    Centre(how, topmost, scrollBars);
    return "";
}

namespace {

// Gives nullopt when the dialog is cancelled, and the first file if several come back.
std::optional<std::string> AskToOpen(win::Hwnd owner, const char* label, const char* pattern) {
    ui::OpenFileRequest ask;
    ask.owner = owner;
    ask.filters = {{label, {pattern}}};
    const auto chosen = ui::ChooseFilesToOpen(ask);
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

}  // namespace

std::string CCaptureSession::Open() {
    const auto path = AskToOpen(m_pParent, "CRD 文件格式", "*.crd");
    if (!path) return kCancel;
    return OpenWithPath(*path);
}

std::string CCaptureSession::OpenWithPath(const std::string& path) {
    // Remembered before opening, since afterwards nothing would tell a new board from an old one.
    const bool created = EnsureBoard();
    return OpenDocumentInto(path, Centring::kShown, created);
}

std::string CCaptureSession::OpenImage() {
    const auto path = AskToOpen(m_pParent, "BMP 文件格式", "*.bmp");
    // A cancelled dialog returns before EnsureBoard, so no empty board is left behind.
    if (!path) return kCancel;
    EnsureBoard();
    return OpenPictureInto(*path, Centring::kShown, true, true);
}

std::string CCaptureSession::OpenImageWithPath(const std::string& path) {
    if (path.empty()) return kInvalidParamers;
    // Tested before the board is made, so a refused path changes nothing. The ending must be in
    // lower case.
    if (!EndsWith(path, ".bmp")) return kCanOpenBmpOnly;
    EnsureBoard();
    return OpenPictureInto(path, Centring::kWhole, false, false);
}

std::string CCaptureSession::OpenWithWeb(const std::string& url) {
    if (url.empty()) return kInvalidParamers;
    // The board is made inside the callback, once there is a downloaded file to open, and not when
    // the call starts. The callback holds this, so the session has to be alive when it runs.
    return DownloadAndOpen(
        url, ".crd",
        [this](const std::string& path) {
            const bool created = EnsureBoard();
            OpenDocumentInto(path, Centring::kWhole, created);
        },
        env_.transfers);
}

std::string CCaptureSession::OpenImageWithWeb(const std::string& url) {
    if (url.empty()) return kInvalidParamers;
    return DownloadAndOpen(
        url, ".bmp",
        [this](const std::string& path) {
            EnsureBoard();
            OpenPictureInto(path, Centring::kShown, true, true);
        },
        env_.transfers);
}

std::string CCaptureSession::SaveThroughDialog(bool picture) {
    return OnOpenBoard([&](PaintDlg& dlg) {
        // Off the top while the dialog is up, and back after.
        const win::Hwnd board = board_;
        // The size is kept, and the corner comes from the rectangle stored by the last capture or
        // move. The local copy of the handle still names this board if board_ changes while the
        // dialog is up.
        const win::Rect r = dlg.GetRect();
        win::SetTopmost(board, false);
        win::MoveWindow(board, {m_nLeft, m_nTop, r.width, r.height});
        if (picture)
            dlg.Board().SaveImage("");
        else
            dlg.Board().SaveDocument("");
        // The board may have closed while the dialog was up.
        PaintDlg* still = ui::FromHandle<PaintDlg>(board);
        if (still == nullptr) return;
        still->Board().Invalidate(nullptr, true);
        win::SetTopmost(board, true);
    });
}

std::string CCaptureSession::Save() { return SaveThroughDialog(false); }

std::string CCaptureSession::SaveToImage() { return SaveThroughDialog(true); }

std::string CCaptureSession::SaveWithPath(const std::string& path) {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    dlg->Board().SaveDocument(path);
    return "";
}

std::string CCaptureSession::SaveToImageWithPath(const std::string& path, bool* written) {
    *written = true;
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    // An empty path would make SaveImage show its dialog, as SaveThroughDialog does on purpose, so
    // it is turned away here.
    if (path.empty()) return kInvalidParamers;
    *written = dlg->Board().SaveImage(path);
    return "";
}

namespace {

// Writes the board's picture or document into a transfer file and starts
// its upload; what fails is logged (the host is told nothing of uploads).
std::string StartUpload(PaintDlg& dlg, WebUploads& uploads, UploadKind kind,
                        const std::string& url) {
    // The address is checked before any file is made, and a bad one is the only failure the host
    // hears of from here.
    if (!SplitWebAddress(url)) return kInvalidParamers;
    std::string why;
    auto file = TransferFile::Create(kind == UploadKind::kImage ? ".bmp" : ".crd", &why);
    if (!file) {
        spdlog::error("drawing control: no file for the upload: {}", why);
        return "";
    }
    const bool written = kind == UploadKind::kImage ? dlg.Board().SaveImage(file->Path())
                                                    : dlg.Board().SaveDocument(file->Path());
    if (!written) {
        spdlog::error("drawing control: the board was not written for its upload");
        return "";
    }
    // The file moves into the uploads, so it no longer depends on this function's scope.
    if (!uploads.Start(kind, url, std::move(*file)))
        spdlog::error("drawing control: the upload did not start");
    return "";
}

}  // namespace

std::string CCaptureSession::SaveWithWeb(const std::string& url) {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    if (url.empty()) return kInvalidParamers;
    return StartUpload(*dlg, *uploads_, UploadKind::kDocument, url);
}

std::string CCaptureSession::SaveToImageWithWeb(const std::string& url) {
    std::string refusal;
    PaintDlg* dlg = OpenBoard(&refusal);
    if (dlg == nullptr) return refusal;
    if (url.empty()) return kInvalidParamers;
    return StartUpload(*dlg, *uploads_, UploadKind::kImage, url);
}

bool CCaptureSession::SaveHandwriting(const std::string& path) {
    PaintDlg* dlg = Board();
    // Nothing to save counts as success, as does a cancelled dialog below; false is left for a
    // write that failed.
    if (dlg == nullptr) return true;
    dlg->Board().m_nTailMark = -1;
    std::string target = path;
    if (target.empty()) {
        const auto chosen = dlg->ChooseSavePath(SaveDialogKind::kDocument);
        if (!chosen) return true;
        target = *chosen;
    }
    return dlg->Board().SaveDocument(target);
}

void CCaptureSession::OpenHandwriting(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        const auto chosen = AskToOpen(m_pParent, "CRD 文件格式", "*.crd");
        if (!chosen) return;
        target = *chosen;
    }
    // Past this line a board exists, so Board() needs no test. Unlike OpenWithPath, this neither
    // takes over the document's picture nor centres the window.
    if (GetState() != 1 && !CreateBoard(Form::kDefault)) return;
    Board()->Board().OpenDocument(target);
}

void CCaptureSession::OpenWidthChinesePY(int type) {
    const std::string background = CurrentFolder() + "/WallPaper.bmp";
    // A wallpaper found in the current folder is used as it is. The white one is written only when
    // it is missing, at the screen size of that moment.
    if (!std::filesystem::exists(background)) {
        const win::Size screen = win::ScreenSize();
        QImage white(screen.width, screen.height, QImage::Format_RGB32);
        white.fill(Qt::white);
        SaveWindowPicture(white, background);
    }
    OpenImageWithPath(background);
    // Tested again because opening the picture may have failed to make a board.
    if (PaintDlg* dlg = Board()) {
        dlg->Board().m_nPyMode = type;
        dlg->Board().Invalidate(nullptr, true);
    }
}

// --- parents and page modes

std::string CCaptureSession::SetParentWnd(std::optional<win::Hwnd> parent) {
    // A board gets its owner when it is created, so the parent cannot be changed while one is
    // open.
    if (GetState() == 1) return kUseCloseFirst;
    m_bDesktopParent = false;
    // Without a handle the old parent stays, but the desktop flag above has been cleared in either
    // case.
    if (parent) m_pParent = *parent;
    return "";
}

std::string CCaptureSession::SetParentHwnd(std::optional<win::Hwnd> parent) {
    return SetParentWnd(parent);
}

std::string CCaptureSession::OpenWidthPictures(const std::string& list, int ppt) {
    if (list.empty()) return kInvalidParamers;
    m_bPageMode = true;
    // An existing board is reused with its zoom set back to 1; ppt then has no effect, since it is
    // read only when a board is created.
    if (PaintDlg* dlg = Board())
        dlg->Board().m_fZoom = 1.0f;
    else if (!CreateBoard(Form::kPictures, {}, ppt > 0))
        return "";
    win::Boxed<std::string> paths(list);
    // Sent and not posted, because paths is a local: the message must be handled before this
    // function returns.
    win::SendMessage(board_, UM_OPEN_PICTURES, 0, 0, &paths);
    return "";
}

std::string CCaptureSession::OpenWidthUrl(const std::string& url) {
    if (url.empty()) return kInvalidParamers;
    m_bPageMode = true;
    if (Board() == nullptr && !CreateBoard(Form::kWebPage)) return "";
    win::Boxed<std::string> address(url);
    // The address travels with this message and, as in OpenWidthPictures, must be read before the
    // local goes out of scope.
    win::SendMessage(board_, UM_DRAW_DONE, 0, 0, &address);
    return "";
}

void CCaptureSession::SetTiMus(int mode, const std::vector<TIMU>& questions,
                               const QuestionFlags& flags) {
    if (Board() == nullptr) {
        // Page mode is switched on only when a board has to be made; an open board takes the
        // questions in the mode it has.
        m_bPageMode = true;
        if (!CreateBoard(Form::kQuestions)) return;
    }
    seam::SetTiMus(Board()->Board(), mode, questions, flags);
}

// --- the board's window and view

void CCaptureSession::SetScale(float h, float v) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    // The board gets whole numbers while the session keeps the values as given; MoveImage later
    // uses them as the window's size when not editing.
    dlg->Board().SetScale(static_cast<int>(h), static_cast<int>(v));
    m_fScaleH = h;
    m_fScaleV = v;
}

void CCaptureSession::SetEditing(bool on) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    dlg->Board().m_bEditing = on;
    // Kept on both sides: the board has its own flag, and MoveImage reads the session's to choose
    // the window's size.
    m_bEditing = on;
}

void CCaptureSession::SetEditingLarge(float h, float v) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    dlg->Board().m_bEditing = true;
    m_bEditing = true;
    // Editing is turned on in the board and the session before the board is given the two factors.
    dlg->Board().SetEditingLarge(h, v);
}

void CCaptureSession::SetEnable(bool on) {
    if (Board() != nullptr) win::EnableWindow(board_, on);
}

void CCaptureSession::SetHide(bool show) {
    // The flag goes to ShowWindow as it is, so true shows the board and false hides it.
    if (Board() != nullptr) win::ShowWindow(board_, show);
}

void CCaptureSession::SetTopMost(bool top) {
    if (Board() != nullptr) win::SetTopmost(board_, top);
}

// --- what the board does

void CCaptureSession::SavePortionBmp(const std::string& path, int width, int height) {
    if (PaintDlg* dlg = Board()) dlg->Board().SavePortionBmp(path, width, height);
}

void CCaptureSession::CopyFromClipBoard(int left, int top) {
    if (PaintDlg* dlg = Board()) dlg->Board().PasteFromClipboard({left, top});
}

void CCaptureSession::InsertImgToScene(const std::string& path, int x, int y, int cx, int cy) {
    if (PaintDlg* dlg = Board()) dlg->Board().InsertImgToScene(path, x, y, cx, cy);
}

void CCaptureSession::ClearImage(bool clear) {
    // Acts on false only; with true the call does nothing.
    if (PaintDlg* dlg = Board(); dlg != nullptr && !clear) dlg->Board().ClearImage();
}

void CCaptureSession::EraseSelect(int pos) {
    if (PaintDlg* dlg = Board()) dlg->Board().EraseSelect(static_cast<short>(pos));
}

void CCaptureSession::DoBlankShiTiOver() {
    if (Board() != nullptr) win::SendMessage(board_, UM_INPUT_DONE, 0, 0);
}

void CCaptureSession::ScrollToShiTi() {
    if (PaintDlg* dlg = Board()) seam::ScrollToShiTi(dlg->Board());
}

void CCaptureSession::GetDrawText(const std::string& text, const Rect& rect) {
    if (PaintDlg* dlg = Board()) dlg->Board().GetDrawText(text, rect);
}

void CCaptureSession::SelectPyMode(int mode) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    dlg->Board().m_nPyMode = mode;
    // The mode is set before the drawing is cleared. Clear() does its work only on a board whose
    // state is 1, and its refusal text is dropped here, but the mode and the repaint apply
    // regardless.
    Clear();
    dlg->Board().Invalidate(nullptr, true);
}

void CCaptureSession::SetWisdomPenPoint(int style, int x, int y) {
    if (PaintDlg* dlg = Board()) dlg->Board().SetWisdomPenPoint(style, x, y);
}

void CCaptureSession::GetPickedGraphic(int serial) {
    // Serials start at 1 here: 0 and negative numbers leave the picked position unchanged.
    if (PaintDlg* dlg = Board(); dlg != nullptr && serial > 0) dlg->Board().m_nPickedPos = serial;
}

void CCaptureSession::GetSavePicPath(const std::string& path) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    // The path is stored even if no such file exists yet; the operation below runs only for one
    // that does. The error-code form of exists() keeps a failed lookup from throwing.
    dlg->Board().m_strSavePicPath = path;
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec))
        dlg->Board().ApplyOperation(55, 0, 0, 0);
}

void CCaptureSession::SavePoint(std::span<std::int32_t> points, std::int32_t* count) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr) return;
    const std::vector<OpPair>& record = dlg->Board().m_opPoints;
    if (record.empty()) return;
    // Reports how many pairs are recorded, not how many fit, so the host can tell that its array
    // was too short. With 5 pairs and room for 6 numbers, count is 5 and 3 pairs are copied.
    if (count != nullptr) *count = static_cast<std::int32_t>(record.size());
    const std::size_t fits = std::min(record.size(), points.size() / 2);
    for (std::size_t i = 0; i < fits; ++i) {
        points[2 * i] = record[i].a;
        points[2 * i + 1] = record[i].b;
    }
}

void CCaptureSession::GetPoint(std::span<const std::int32_t> points, std::int32_t count) {
    PaintDlg* dlg = Board();
    if (dlg == nullptr || count <= 0) return;
    // Limited by both the host's count and the array, so a count that is too large cannot read
    // past the end. An odd last number is ignored.
    const std::size_t n = std::min(static_cast<std::size_t>(count), points.size() / 2);
    // The operation and its two values take the first two pairs.
    if (n < 2) return;
    PaintBoard& board = dlg->Board();
    // Pairs from the third on become stroke points, and they must be in place before
    // ApplyOperation runs. With 4 pairs, pairs 0 and 1 supply its four arguments and pairs 2 and 3
    // are added as points.
    for (std::size_t i = 2; i < n; ++i)
        board.m_strokePoints.push_back({points[2 * i], points[2 * i + 1]});
    board.ApplyOperation(points[0], points[1], points[2], points[3]);
    char line[160];
    std::snprintf(line, sizeof(line), "pnt[0].x%d,pnt[0].y%d,pnt[1].x%d,pnt[1].x%d\n", points[0],
                  points[1], points[2], points[3]);
    DebugTrace(line);
}

}  // namespace crest::ink
