#pragma once
// The resource switcher (lectern/SwitchResWnd.xml): a pop-up over the
// lower-right strip listing the lesson's materials, made by the strip when
// it opens and closed after every click and on a press outside it. Its
// logic is switch_res_logic.h.

#include <string>

#include "lecture/switch_res_logic.h"
#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CSwitchResWnd : public CToolWnd, private SwitchResView {
  public:
    CSwitchResWnd(LectureContext& lecture, LowerRightLogic& strip);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    void OnClick(crest::ui::NotifyMsg& msg);

    // SwitchResView
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void HideSwitcher() override;
    void CloseSwitcher() override { Close(0); }
    void MoveCursor(Point screen) override;

    SwitchResLogic logic_;
    crest::ui::Container* outer_ = nullptr;
    crest::ui::Container* list_ = nullptr;
};

}  // namespace lectern
