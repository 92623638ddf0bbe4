#pragma once
// The right tool bar ("ClassRightMiddleWnd"), its more-functions pop-up
// ("ClassMoreFuncWnd"), the logo ("ClassLogoWnd") and the dimmer behind the
// lecture screen's pop-ups (CClassShadowWnd) on the tool-window frame. The
// bar's and the pop-up's logic is right_bar_logic.h.

#include <string>

#include "lecture/right_bar_logic.h"
#include "platform/ui/ui.h"
#include "shell/tool_wnd.h"

namespace lectern {

class CClassLogoWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override;
};

class CClassRightMiddleWnd : public CToolWnd, private RightBarView {
  public:
    explicit CClassRightMiddleWnd(LectureContext& lecture);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    RightBarLogic& Logic() { return logic_; }
    int refreshes() const { return refreshes_; }

  private:
    void InitWindow() override { logic_.Start(); }
    void OnTouch(const crest::ui::TouchEventInfo&) override { logic_.OnTouch(); }
    void OnTimer(crest::win::TimerId id) override;
    void OnRefresh() {
        ++refreshes_;
        logic_.OnRefresh();
    }
    void Click(void (RightBarLogic::*action)());

    // RightBarView
    crest::win::Hwnd Window() const override { return GetHWND(); }
    Rect WindowRect() const override { return GetRect(); }
    void SelectPage(int page) override;
    void SetImages(const std::string& control, const std::string& normal,
                   const std::string& hot) override;
    void ShowControl(const std::string& name, bool show) override;
    void Place(const Rect& rect) override { CToolWnd::Place(rect, true, true); }
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    bool OpenMoreFunctions(const Rect& rect) override;

    LectureContext& lecture_;
    RightBarLogic logic_;
    crest::ui::TabLayout* tab_ = nullptr;
    int refreshes_ = 0;
};

class CClassMoreFuncWnd : public CToolWnd {
  public:
    CClassMoreFuncWnd(LectureContext& lecture, RightBarLogic* bar) : logic_(lecture, bar) {}
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void InitWindow() override { UpdateBadge(); }
    void UpdateBadge();
    bool OnLButtonDown(QPoint pt) override;
    // Every entry hides the pop-up and refreshes the bar first, and closes it last.
    void Entry(void (CClassMoreFuncWnd::*action)());
    void StudentQuestions();
    void DataShare() { logic_.OpenDataShare(); }
    void RollCall() { logic_.OpenRollCall(); }
    void RecordPanel();
    void NotInBuild();

    MoreFuncLogic logic_;
};

class CClassShadowWnd : public CToolWnd {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
};

// Makes the dimmer titled `title` ("ClassShadowWnd", "RecordShadowWnd"),
// owned by `owner`, over the whole screen, topmost and shown; 0 when it
// could not be made.
crest::win::Hwnd ShowShadowWindow(crest::win::Hwnd owner, const std::string& title);

}  // namespace lectern
