#pragma once
// The board's text editor as its logic sees it: the CDrawEdit widget shown
// in the board skin's "editor" control, placed and shown through it.

#include "drawing/board/board_host.h"

namespace crest::ui {
class WndHost;
}

namespace crest::ink {

class CDrawEdit;

class EditorOnBoard final : public BoardEditor {
  public:
    // Puts `edit` into `place`; both live as long as the board window.
    void Attach(ui::WndHost* place, CDrawEdit* edit);
    CDrawEdit* Widget() const { return edit_; }

    bool IsVisible() const override;
    Rect GetRect() const override;
    void ShowAt(const Rect& r) override;
    void Hide() override;
    std::string Text() const override;
    void SetText(const std::string& text) override;
    void Focus() override;
    void FocusAtEnd() override;
    bool Ended() const override;
    void SetEnded(bool ended) override;
    LogFont Font() const override;
    gfx::ColorRef TextColour() const override;
    void SetFontSize(int size) override;
    void SetTextColor(gfx::ColorRef c) override;
    void SetLimitText(int chars) override;

  private:
    ui::WndHost* place_ = nullptr;
    CDrawEdit* edit_ = nullptr;
};

}  // namespace crest::ink
