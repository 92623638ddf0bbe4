#pragma once
// The board's in-place text editor: a multi-line field over the board in
// which the teacher types a text box. While its entry is over ("ended") it
// takes no keys but Escape and typed characters; Escape hides and empties
// it; when its text no longer fits it grows by three lines while it holds
// fewer than 200 characters, and otherwise refuses what does not fit.

#include <functional>
#include <string>

#include "drawing/board/log_font.h"
#include "platform/gfx/colour.h"
#include "platform/ui/text_field.h"
#include "platform/win/types.h"

namespace crest::ink {

class CDrawEdit : public ui::TextField {
  public:
    static constexpr int kMaxChars = 500;
    // Below this many characters a full editor grows.
    static constexpr int kGrowBelow = 200;

    explicit CDrawEdit(QWidget* parent = nullptr);

    // The board window: Ctrl goes on to it, and a second Escape closes it.
    void SetBoard(win::Hwnd board) { board_ = board; }
    // The face "字体" at `size` pixels, applied and redrawn.
    void SetFontSize(int size);
    // The text's colour, on white.
    void SetTextColor(gfx::ColorRef c);
    // The most characters it takes (kMaxChars unless set).
    void SetLimitText(int chars) { m_nLimitText = chars; }
    LogFont Font() const;
    std::string Text() const;

    // Escape hides it; a full editor asks for `height` more pixels.
    std::function<void()> onHide;
    std::function<void(int height)> onGrow;

    bool m_bEnded = true;
    int m_nFontSize = 20;
    int m_nLimitText = kMaxChars;
    gfx::ColorRef m_crText = gfx::Rgb(255, 0, 0);

  protected:
    bool OnKey(const ui::KeyInput& key) override;
    int MaxChars() const override { return m_nLimitText; }
    // A refused edit makes the editor grow if it may.
    void OnRefused() override;

  private:
    win::Hwnd board_ = 0;
};

}  // namespace crest::ink
