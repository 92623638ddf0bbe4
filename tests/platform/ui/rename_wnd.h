/*
 * Turns edits and clicks into calls on the rename logic; Apply then puts the changes it returns on
 * the controls.
 */
#pragma once
// The example window of the window layer (see platform/ui/ui.h).

#include <string>

#include "platform/ui/ui.h"
#include "rename_logic.h"

namespace crest::ui::example {

class CRenameWnd : public SkinnedWindow {
  public:
    static const BindingTable& Table();
    const BindingTable* GetBindings() const override { return &Table(); }
    const std::string& name() const { return logic_.name(); }

  private:
    void OnEdited() { Apply(logic_.OnNameEdited(nameEdit_->GetText())); }
    void OnOk() { Apply(logic_.OnConfirm()); }
    void OnClose() { Close(0); }
    void Apply(const RenameChanges& c);

    // Null until the binding table has filled them by skin name, so OnEdited and Apply may run
    // only after that.
    Edit* nameEdit_ = nullptr;
    Button* okBtn_ = nullptr;
    Label* hint_ = nullptr;
    RenameLogic logic_;
};

}  // namespace crest::ui::example
