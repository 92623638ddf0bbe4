#pragma once
// The right tool bar ("ClassRightMiddleWnd") and the logo ("ClassLogoWnd")
// of the lecture screen as plain windows of the tool-window frame: their
// skins, no actions yet. The bar counts the refreshes (2068) it was posted.

#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CClassLogoWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

class CClassRightMiddleWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    int refreshes() const { return refreshes_; }

  private:
    void OnRefresh() { ++refreshes_; }
    int refreshes_ = 0;
};

}  // namespace lectern
