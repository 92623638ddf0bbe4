#pragma once
// The on-screen ruler: a full-screen, topmost window with a ruler picture
// that is dragged across the screen and turned about its top-left corner.

#include <memory>
#include <string>

#include "common/titles/window_titles.h"
#include "kitbag/tools/rotatable_ui.h"
#include "kitbag/tools/ruler_model.h"
#include "kitbag/tools/tool_window.h"

namespace kitbag::tools {

inline constexpr const char* kRulerWindowName = crest::titles::kRuler;

class CRulerMainWnd : public ToolWindow {
  public:
    CRulerMainWnd();

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::unique_ptr<crest::ui::Control> CreateControl(const std::string& className) override;
    void InitWindow() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    const RulerModel& Model() const { return model_; }
    RotatableUI* Ruler() const { return ruler_; }

  private:
    void Apply(const ToolAction& action);

    RulerModel model_;
    void OnShown();
    RotatableUI* ruler_ = nullptr;
    bool ready_ = false;
};

}  // namespace kitbag::tools
