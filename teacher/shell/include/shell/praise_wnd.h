#pragma once
// The praise pop-up: the praised student's name for four seconds, then it
// closes itself. Clicks do nothing.

#include <chrono>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"
#include "platform/win/types.h"

namespace lectern {

inline constexpr crest::win::TimerId kPraiseTimerId = 1;
inline constexpr std::chrono::milliseconds kPraiseShowTime{4000};
inline constexpr int kPraiseWidth = 210;
inline constexpr int kPraiseHeight = 34;

class CPraiseWnd : public crest::ui::SkinnedWindow {
  public:
    explicit CPraiseWnd(std::string text) : text_(std::move(text)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;

    // Opens a pop-up that the window layer owns, owned by `owner` (the
    // lecture window, or the main window without one): topmost, 210 x 34,
    // at the top of the screen in the middle. Returns its window, 0 when it
    // could not be made.
    static crest::win::Hwnd ShowPraise(crest::win::Hwnd owner, const std::string& text);

  private:
    void OnShown();

    std::string text_;
    crest::ui::Label* message_ = nullptr;
};

}  // namespace lectern
