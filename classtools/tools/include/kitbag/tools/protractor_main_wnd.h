#pragma once
// The on-screen protractor: a full-screen, topmost window with a half-disc
// protractor that is dragged and turned about its pivot, and two arms whose
// ends are pulled to measure an angle.

#include <memory>
#include <string>

#include "kitbag/tools/protractor_model.h"
#include "kitbag/tools/rotatable_ui.h"
#include "kitbag/tools/tool_window.h"

namespace kitbag::tools {

inline constexpr const char* kProtractorWindowName = "CProtratorMain";

class CProtratorMain : public ToolWindow {
  public:
    CProtratorMain();

    std::string GetWindowClassName() const override { return kProtractorWindowName; }
    std::string GetSkinFile() override { return "ProtratorMain.xml"; }
    std::unique_ptr<crest::ui::Control> CreateControl(const std::string& className) override;
    void InitWindow() override;
    void Notify(crest::ui::NotifyMsg& msg) override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonUp(QPoint pt) override;

    const ProtractorModel& Model() const { return model_; }

  private:
    void Apply(bool repaint);

    ProtractorModel model_;
    bool ready_ = false;
};

}  // namespace kitbag::tools
