#pragma once
// The timer "TimerWnd": a full-screen topmost window with the draggable
// timer panel. Its behaviour is CTimerLogic; this class binds it to the skin
// "TimerWnd.xml" and to window timers.

#include <string>

#include "kitbag/timer_logic.h"
#include "kitbag/timer_view.h"
#include "kitbag/tool_registry.h"
#include "platform/ui/bindings.h"
#include "platform/ui/skinned_window.h"

namespace kitbag {

class CTimerWnd : public crest::ui::SkinnedWindow, public TimerView {
  public:
    CTimerWnd() : logic_(*this) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    void OnTimer(crest::win::TimerId id) override { logic_.OnTimer(id); }
    bool OnLButtonDown(QPoint pt) override { return logic_.OnLButtonDown(pt); }
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    const CTimerLogic& Logic() const { return logic_; }

    // TimerView
    void SetText(TimerControl control, const std::string& text) override;
    std::string GetText(TimerControl control) const override;
    void SetVisible(TimerControl control, bool visible) override;
    void SetEnabled(TimerControl control, bool enabled) override;
    void SetAttribute(TimerControl control, const std::string& attribute,
                      const std::string& value) override;
    void SetBkImage(TimerControl control, const std::string& image) override;
    bool IsSelected(TimerControl option) const override;
    Rect4 GetPos(TimerControl control) const override;
    void SetFloatPos(TimerControl control, const Rect4& rect) override;
    void SelectPage(TimerControl control, int index) override;
    void StartTimer(crest::win::TimerId id, std::chrono::milliseconds period) override;
    void StopTimer(crest::win::TimerId id) override;
    void CloseWindow(int result) override { Close(result); }
    crest::win::Size Screen() const override;

  private:
    void OnInit() { logic_.OnWindowInit(); }
    // The rows of the controls the logic hears from.
    template <TimerControl C>
    void Selected() {
        logic_.OnSelectChanged(C);
    }
    template <TimerControl C>
    void Clicked() {
        logic_.OnClick(C);
    }
    crest::win::Lresult OnClose(crest::win::Message& m);

    CTimerLogic logic_;
};

// Opens the timer over the whole screen, topmost, and runs it modally.
int RunTimerTool(ToolRequest& request);

}  // namespace kitbag
