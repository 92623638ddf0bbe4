#pragma once
// The generic prompt: a modal skinned message box with an icon, the message
// and one or two buttons. Its modal loop ends with 1 for the confirm button
// and 2 for the cancel and the close buttons.

#include <string>

#include "common/dialogs/dialog_log.h"
#include "common/dialogs/prompt_layout.h"
#include "common/titles/window_titles.h"
#include "platform/ui/bindings.h"
#include "platform/ui/skinned_window.h"

namespace crest::dialogs {

inline constexpr int kPromptConfirm = 1;
inline constexpr int kPromptCancel = 2;

struct PromptOptions {
    PromptFlavour flavour = PromptFlavour::kLectern;
    LogFn log;                                   // empty: the main log
    std::string skin_folder;                     // empty: the program's "skin" folder
    std::string title = titles::kGenericPrompt;  // the window's title
};

class CGenericPromptWnd : public ui::SkinnedWindow {
  public:
    explicit CGenericPromptWnd(PromptOptions options = {});

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override { return options_.skin_folder; }

    // Fills the created window: message lines, icon, button texts and style.
    void SetPromptContent(const std::string& message, int icon_type,
                          const std::string& confirm_text, const std::string& cancel_text,
                          int button_style);
    // The layout the last SetPromptContent applied (its size places the window).
    const PromptLayout& Layout() const { return layout_; }

  private:
    void Apply(const PromptLayout& layout);
    // A button's end of the box: its log line (the teacher program's kind
    // only) and the box's result.
    void End(const char* line, int result);

    PromptOptions options_;
    PromptLayout layout_;
};

}  // namespace crest::dialogs
