#pragma once
// The drawing board window: a colour-keyed popup owned by the host's window
// (pixels of RGB(51, 51, 51) show the window below and let clicks through),
// showing the picture of its logic (PaintBoard) and handing it the window's
// messages, pointer, keys and timers. It deletes itself when its window is
// destroyed (opened with ui::Open):
//
//   const win::Hwnd board = ui::Open<PaintDlg>(PaintDlg::Spec(parent), capturedRect);
//   if (auto* dlg = ui::FromHandle<PaintDlg>(board)) dlg->Board().SetOwnerState(state);
//
// Pointer input from the screen and mouse messages posted to its handle (the
// class module posts presses) reach the same handlers.

#include <memory>
#include <optional>

#include "drawing/board/board_host.h"
#include "drawing/board/paint_board.h"
#include "drawing/board/window/editor_on_board.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/ui.h"

class QEventLoop;

namespace crest::ink {

class PaintedSurface;
class CDrawEdit;
class CXScrollBar;
class CWebBrowserDlg;
class CNewMenu;
class CDoBlankWnd;

inline constexpr const char* kBoardWindowClass = "PaintDlg";
inline constexpr const char* kEraserWindowTitle = "EraserWnd";
// The title of the board's message boxes.
inline constexpr const char* kBoardMessageTitle = "Inkboard";

class PaintDlg : public ui::SkinnedWindow, public BoardHost {
  public:
    // The board over `boardRect` (screen coordinates; the background's own
    // size at (0, 0) when absent), with the files of `folders`.
    explicit PaintDlg(std::optional<Rect> boardRect = std::nullopt,
                      const BoardFolders& folders = BoardFolders::OfProgram());
    ~PaintDlg() override;

    // How a board window is made: owned by `parent` (0: none), shown, with
    // the board's colour key. The board places itself as it initialises.
    static ui::CreateSpec Spec(win::Hwnd parent);

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    PaintBoard& Board() { return board_; }
    const PaintBoard& Board() const { return board_; }
    CDrawEdit* TextEditor() const { return editor_.Widget(); }

    // --- SkinnedWindow
    void InitWindow() override;
    win::Lresult HandleMessage(win::Message& m) override;
    void OnDestroy() override;
    void OnFinalMessage(win::Hwnd hwnd) override;
    bool OnMouse(const ui::MouseInput& e) override;
    bool OnKey(const ui::KeyInput& e) override;
    void OnCaptureLost() override;

    // --- BoardHost
    Size ClientSize() const override;
    int ScreenHeight() const override;
    void RequestPaint(const Rect* area) override;
    bool HasParent() const override;
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    void PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                                   win::Payload* borrowed) override;
    void PostToParentWith(std::uint32_t msg, std::uintptr_t wParam,
                          std::unique_ptr<win::Payload> payload) override;
    void SendInputDone(const std::string& text, const Rect& rect) override;
    void SendImagePasted(const std::string& path) override;
    std::optional<std::string> ChooseSavePath(SaveDialogKind kind) override;
    void ShowMessage(const std::string& text) override;
    QImage ClipboardImage() const override;
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    void SetCapture() override { ui::SkinnedWindow::SetCapture(); }
    void ReleaseCapture() override { ui::SkinnedWindow::ReleaseCapture(); }
    void FocusBoard() override { Activate(); }
    Point PointerPosition() const override { return pointer_; }
    Point ClientToScreen(Point pt) const override;
    BoardBlankBox* CreateBlankBox() override;
    BoardBlankBox* BlankBox() override;
    void OpenQuestionMenu(Point screen) override;
    bool TrackPointer(const std::function<void(Point)>& onMove) override;
    void SetCursorResource(int id) override;
    void SetCursor(BoardCursor cursor) override;
    void PlaceEraserWindow(Point centre, int side) override;
    void HideEraserWindow() override;
    BoardEditor& Editor() override { return editor_; }
    BoardScrollBar* ScrollBar(bool vertical) override;
    StandardScroll GetStandardScroll(bool vertical) const override;
    void SetStandardScroll(bool vertical, const StandardScroll& scroll) override;
    void StartPageCapture(const std::string& url) override;

    // The bars, for the host and tests.
    CXScrollBar* PageScrollBar(bool vertical) const { return vertical ? vbar_ : hbar_; }
    ui::ScrollBar* PlainScrollBar(bool vertical) const { return vertical ? stdV_ : stdH_; }
    CWebBrowserDlg* PageCapture() const { return webDlg_.get(); }
    // The question menu and the open blank box (null when none), for tests.
    CNewMenu* QuestionMenu() const { return menu_.get(); }
    CDoBlankWnd* BlankBoxWindow() const;

  private:
    // A modal drag under way (TrackPointer).
    struct Tracking {
        const std::function<void(Point)>* onMove = nullptr;
        QEventLoop* loop = nullptr;
        bool released = false;
        void End(bool up);
    };

    // Message rows.
    win::Lresult OnCloseMessage(win::Message& m);
    win::Lresult OnDrawDone(win::Message& m);
    win::Lresult OnPagePart(win::Message& m);
    win::Lresult OnPagesDone(win::Message& m);
    win::Lresult OnOpenPictures(win::Message& m);
    win::Lresult OnInputDone(win::Message& m);
    win::Lresult OnCommand(win::Message& m);
    win::Lresult OnScroll(win::Message& m);
    win::Lresult OnSetEraserSize(win::Message& m);
    void OnPlaced();
    void MakeScrollBars();
    // A plain bar's action, handled by the board as its scroll message; the
    // position the board then gives the bar.
    int OnPlainScroll(bool vertical, int code, int pos);
    void PlacePlainBars();
    void OnBoardTimer(win::TimerId id);
    void Paint(QPainter& p, const QRect& where);
    // Has the layer compose and show these window areas again.
    void ShowChanges(const QRegion& changed);
    // Keys the text editor gets go past the board first, as a dialog's do.
    void WatchEditorKeys();
    win::Hwnd EraserWindow();

    PaintedSurface* surface_ = nullptr;
    ui::WndHost* editorPlace_ = nullptr;
    ui::WndHost* vbarPlace_ = nullptr;
    ui::WndHost* hbarPlace_ = nullptr;
    ui::WndHost* stdVPlace_ = nullptr;
    ui::WndHost* stdHPlace_ = nullptr;
    CXScrollBar* vbar_ = nullptr;
    CXScrollBar* hbar_ = nullptr;
    ui::ScrollBar* stdV_ = nullptr;
    ui::ScrollBar* stdH_ = nullptr;
    StandardScroll stdScroll_[2];  // horizontal, vertical
    // The page-capture dialog of the page strip, made at the first address.
    std::unique_ptr<CWebBrowserDlg> webDlg_;
    // The explain button's menu (its two commands come back as WM_COMMAND).
    std::unique_ptr<CNewMenu> menu_;
    win::Hwnd blankBox_ = 0;
    Size client_;
    EditorOnBoard editor_;
    // The board shows itself once it has placed itself. Set before the
    // board, which asks for a paint as it is made.
    bool placed_ = false;
    bool updating_ = false;
    PaintBoard board_;
    Point pointer_;
    Tracking* tracking_ = nullptr;
    // The window went while a drag was tracked: its last step waits for the
    // drag's loop to unwind.
    std::optional<win::Hwnd> finalPending_;
    // The eraser window found at the press, for the drag it starts.
    win::Hwnd eraser_ = 0;
    // Left and right Ctrl as the keyboard reports them.
    bool leftControl_ = false;
    bool rightControl_ = false;
    std::unique_ptr<QObject> editorKeys_;
};

}  // namespace crest::ink
