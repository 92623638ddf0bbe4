#pragma once
// The on-screen protractor: a full-screen, topmost window with a half-disc
// protractor that is dragged and turned about its pivot, and two arms whose
// ends are pulled to measure an angle.

#include <memory>
#include <string>

#include "common/titles/window_titles.h"
#include "kitbag/tools/protractor_model.h"
#include "kitbag/tools/rotatable_ui.h"
#include "kitbag/tools/tool_window.h"
#include "platform/ui/controls.h"

namespace kitbag::tools {

inline constexpr const char* kProtractorWindowName = crest::titles::kProtractor;

class CProtratorMain : public ToolWindow {
  public:
    CProtratorMain();

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    const ProtractorModel& Model() const { return model_; }

  private:
    void OnShown();
    RotatableUI* protractor_ = nullptr;
    RotatableUI* line1_ = nullptr;
    RotatableUI* line2_ = nullptr;
    crest::ui::Label* angleLabel_ = nullptr;
    void Apply(bool repaint);

    ProtractorModel model_;
    bool ready_ = false;
};

}  // namespace kitbag::tools
