#pragma once
// The right tool bar ("ClassRightMiddleWnd"), its more-functions pop-up
// ("ClassMoreFuncWnd") and the logo ("ClassLogoWnd") on the tool-window
// frame. The bar's and the pop-up's logic is right_bar_logic.h; the dimmer
// behind the pop-ups is the shell's (shell/shadow_wnd.h).

#include <string>

#include "console/tablet_pairing_logic.h"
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

class CClassRightMiddleWnd : public CToolWnd, private RightBarView, private TabletQRCodeStrip {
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
    void SetImages(RightBarControl control, const std::string& normal,
                   const std::string& hot) override;
    void SetNormalImage(RightBarControl control, const std::string& normal) override;
    void EnableControl(RightBarControl control, bool enable) override;
    void ShowControl(RightBarControl control, bool show) override;
    void Place(const Rect& rect) override { CToolWnd::Place(rect, true, true); }
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    bool OpenMoreFunctions(const Rect& rect) override;
    bool OpenTabletQRCode(const Rect& rect) override;

    // TabletQRCodeStrip: the QR pop-up's press outside; touch input counts
    // as the hover-expanded state.
    void SetTabletButtonImage(const std::string& normal) override {
        SetNormalImage(RightBarControl::TabletBtn, normal);
    }
    bool IsHoverExpanded() const override { return logic_.PopupTouched(); }
    void ClearHoverExpanded() override { logic_.TakePopupTouched(); }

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
    void RoomControl() { logic_.OpenRoomControl(); }
    void SignalSource();
    void RollCall() { logic_.OpenRollCall(); }
    void RecordPanel();

    MoreFuncLogic logic_;
};

}  // namespace lectern
