#pragma once
// The drawing board window: a colour-keyed popup owned by the host's window
// (pixels of RGB(51, 51, 51) show the window below and let clicks through),
// showing the picture of its logic (PaintBoard) and handing it the window's
// messages, pointer, keys and timers. It deletes itself when its window is
// destroyed (opened with ui::Open):
//
//   const win::Hwnd board = ui::Open<PaintDlg>(PaintDlg::Spec(parent), capturedRect);
//   if (auto* dlg = ui::FromHandle<PaintDlg>(board)) dlg->Board().SetOwnerState(state);

#include <optional>

#include "drawing/board/board_host.h"
#include "drawing/board/paint_board.h"
#include "platform/ui/ui.h"

namespace crest::ink {

class BoardSurface;

inline constexpr const char* kBoardWindowClass = "PaintDlg";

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

    // --- SkinnedWindow
    void InitWindow() override;
    bool OnMouse(const ui::MouseInput& e) override;
    bool OnKey(const ui::KeyInput& e) override;

    // --- BoardHost
    Size ClientSize() const override;
    int ScreenHeight() const override;
    void RequestPaint() override { Invalidate(); }
    bool HasParent() const override;
    std::intptr_t SendToParent(std::uint32_t msg, std::uintptr_t wParam,
                               std::intptr_t lParam) override;
    void PostToParent(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    bool TrackPointer(const std::function<void(Point)>& onMove) override;
    void SetCursorResource(int id) override;
    std::optional<Rect> ShownEditorRect() const override;

  private:
    // Message rows.
    win::Lresult OnCloseMessage(win::Message& m);
    win::Lresult OnDrawDone(win::Message& m);
    win::Lresult OnPagePart(win::Message& m);
    win::Lresult OnPagesDone(win::Message& m);
    win::Lresult OnOpenPictures(win::Message& m);
    win::Lresult OnInputDone(win::Message& m);
    win::Lresult OnCommand(win::Message& m);
    win::Lresult OnScroll(win::Message& m);
    void OnBoardTimer(win::TimerId id);
    void Paint(QPainter& p, const QRect& where);

    BoardSurface* surface_ = nullptr;
    PaintBoard board_;
};

}  // namespace crest::ink
