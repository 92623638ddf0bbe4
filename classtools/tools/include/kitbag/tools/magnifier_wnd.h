#pragma once
// The magnifier: a full-screen, topmost window with a square frame whose
// lens shows the screen under it enlarged two times. The frame moves,
// resizes symmetrically from its corners, and the screen around it can be
// dimmed ("lights off").

#include <memory>
#include <string>

#include "kitbag/tools/lens_wnd.h"
#include "kitbag/tools/magnifier_model.h"
#include "kitbag/tools/tool_window.h"

namespace kitbag::tools {

inline constexpr const char* kMagnifierWindowName = "Magnifyer";

class CMagnifyer : public ToolWindow {
  public:
    CMagnifyer();
    ~CMagnifyer() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    void OnDestroy() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    const MagnifierModel& Model() const { return model_; }
    // The lens; nullptr before the window is created and after it is gone.
    LensWnd* Lens() const { return lens_.get(); }

  private:
    void OnShown();
    void LayOut();
    void ToggleLights();
    crest::ui::Control* frame_ = nullptr;
    crest::ui::Control* lightButton_ = nullptr;
    crest::ui::Control* closeButton_ = nullptr;

    MagnifierModel model_;
    std::unique_ptr<LensWnd> lens_;
    bool ready_ = false;
};

}  // namespace kitbag::tools
