/*
 * Binds the skin's controls to members and handlers in one static table, built on first use, and
 * puts a RenameChanges onto those controls.
 */
#include "rename_wnd.h"

#include "skin/sample/rename.h"

namespace crest::ui::example {

namespace skin = crest::skin::sample::rename;

const BindingTable& CRenameWnd::Table() {
    static const BindingTable table = Bindings<CRenameWnd>("RenameWnd", {"sample/rename.xml"})
                                          .Bind(&CRenameWnd::nameEdit_, skin::NameEdit)
                                          .Bind(&CRenameWnd::okBtn_, skin::OkBtn)
                                          .Bind(&CRenameWnd::hint_, skin::HintLabel)
                                          .OnText(skin::NameEdit, &CRenameWnd::OnEdited)
                                          .OnClick(skin::OkBtn, &CRenameWnd::OnOk)
                                          .OnClick(skin::CloseBtn, &CRenameWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CRenameWnd);

// Closing comes last, after the controls have been used. The test is for a value being present, so
// a result of 0 closes the window too.
void CRenameWnd::Apply(const RenameChanges& c) {
    hint_->SetText(c.hint);
    okBtn_->SetEnabled(c.canConfirm);
    if (c.closeWith) Close(*c.closeWith);
}

}  // namespace crest::ui::example
