#pragma once
// The tool palette "KitbagWnd" and the backdrop "FullBKWnd" that stands
// behind the outside tool while it runs.

#include <string>

#include "kitbag/geometry.h"
#include "platform/ui/bindings.h"
#include "platform/ui/skinned_window.h"

namespace kitbag {

// The full-screen backdrop: swallows left clicks, ends on a close. The
// window layer owns it.
class CFullBKWnd : public crest::ui::SkinnedWindow {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    bool OnLButtonDown(QPoint) override { return true; }
    bool OnLButtonUp(QPoint) override { return true; }
    bool OnLButtonDblClk(QPoint) override { return true; }
};

class CKitbagWnd : public crest::ui::SkinnedWindow {
  public:
    static constexpr crest::win::TimerId kWatchTimer = 1002;

    // `text`: the caller's text; `anchor`: the caller's button window and
    // `strip` its second-click strip (see AnchorStrip).
    CKitbagWnd(std::string text, crest::win::Hwnd anchor, const Rect4& strip);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    bool OnKeyDown(int qt_key) override;
    void OnKillFocus() override;
    // A backdrop still standing goes with the palette.
    void OnDestroy() override { DestroyBackdrop(); }

    // The text handed back to the caller (changed by the screenshot only).
    const std::string& ResultText() const { return result_text_; }
    bool ClosesOnFocusLoss() const { return close_on_focus_loss_; }
    crest::win::Hwnd Backdrop() const { return backdrop_; }

  private:
    void OnWatchTick();
    void OpenTool(const std::string& window_name);
    void StartMindaxis(bool second_mode);
    // Destroys a backdrop still standing, so nothing outlives the palette.
    void DestroyBackdrop();

    std::string result_text_;
    bool close_on_focus_loss_ = true;
    crest::win::Hwnd anchor_ = 0;
    Rect4 anchor_strip_;
    crest::win::Hwnd backdrop_ = 0;
};

}  // namespace kitbag
