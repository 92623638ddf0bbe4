#pragma once
// The blank-answer box: a borderless, topmost window without a parent that
// holds one centred single-line field (CMyEdit), placed by the board over
// the blank clicked. Enter in the field tells the box, and the box tells the
// board (UM_INPUT_DONE), which commits the answer and closes the box; the
// box goes once the key's handling has returned.
//
//   const win::Hwnd box = ui::Open<CDoBlankWnd>(CDoBlankWnd::Spec(), boardHwnd);
//   auto* blank = ui::FromHandle<CDoBlankWnd>(box);
//   blank->Init(screenPoint, question, blankValue, width);

#include <string>

#include "drawing/board/board_host.h"
#include "platform/ui/ui.h"

namespace crest::ink {

class CMyEdit;

inline constexpr const char* kBlankBoxClass = "DoBlankWnd";

class CDoBlankWnd : public ui::SkinnedWindow, public BoardBlankBox {
  public:
    static constexpr int kHeight = 27;

    // The box of the board window `board`.
    explicit CDoBlankWnd(win::Hwnd board) : m_pBoard(board) {}
    // No parent, topmost, no task-bar button, hidden until shown.
    static ui::CreateSpec Spec();
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    CMyEdit* Edit() const { return m_edit; }

    // --- SkinnedWindow
    void InitWindow() override;

    // --- BoardBlankBox
    void Init(Point screen, int question, int blank, int width) override;
    int Question() const override { return m_nTiMu; }
    int Blank() const override { return m_nBlank; }
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    void Show() override;
    void Close() override;

  private:
    win::Lresult OnInputDone(win::Message& m);
    void FitEdit();

    ui::WndHost* editPlace_ = nullptr;
    CMyEdit* m_edit = nullptr;
    win::Hwnd m_pBoard = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nTiMu = -1;
    int m_nBlank = 0;
};

}  // namespace crest::ink
