#pragma once
// The self-closing tip: an icon and a short message that stand for a while
// (1000 ms unless set) and then close; the window layer owns the window.

#include <string>

#include "common/dialogs/prompt_layout.h"
#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace crest::dialogs {

class CGenericTipWnd : public ui::SkinnedWindow {
  public:
    // The timer that ends the tip.
    static constexpr win::TimerId kCloseTimer = 1001;

    explicit CGenericTipWnd(std::string skin_folder = {}) : skin_folder_(std::move(skin_folder)) {}

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override { return skin_folder_; }

    // Fills the created window: the icon of `icon_type` (as the prompt's),
    // the message, and how long it stands once shown.
    void SetTipContent(const std::string& message, int icon_type, PromptFlavour flavour);
    void SetDisplayTime(int milliseconds) { display_ms_ = milliseconds; }
    int DisplayTime() const { return display_ms_; }

  private:
    void OnShown();
    void OnCloseTimer();

    std::string skin_folder_;
    int display_ms_ = 1000;
    ui::Control* icon_ = nullptr;
    ui::Label* text_ = nullptr;
};

}  // namespace crest::dialogs
