/*
 * Ties the rename window's controls and handlers to names in its skin, and writes each result of
 * the rename logic to those controls.
 */
#include "rename_wnd.h"

namespace crest::ui::example {

const BindingTable& CRenameWnd::Table() {
    static const BindingTable table = Bindings<CRenameWnd>("RenameWnd", {"sample/rename.xml"})
                                          .Bind(&CRenameWnd::nameEdit_, "NameEdit")
                                          .Bind(&CRenameWnd::okBtn_, "OkBtn")
                                          .Bind(&CRenameWnd::hint_, "HintLabel")
                                          .OnText("NameEdit", &CRenameWnd::OnEdited)
                                          .OnClick("OkBtn", &CRenameWnd::OnOk)
                                          .OnClick("CloseBtn", &CRenameWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CRenameWnd);

void CRenameWnd::Apply(const RenameChanges& c) {
    hint_->SetText(c.hint);
    okBtn_->SetEnabled(c.canConfirm);
    // Closing comes last, so the label and button are written while the window is still open. An
    // empty closeWith leaves it open.
    if (c.closeWith) Close(*c.closeWith);
}

}  // namespace crest::ui::example
