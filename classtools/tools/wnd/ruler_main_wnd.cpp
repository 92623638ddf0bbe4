#include "kitbag/tools/ruler_main_wnd.h"

#include "platform/win/screen.h"
#include "skin/kitbag_tools/RulerMainWnd.h"

namespace kitbag::tools {

namespace skin = crest::skin::kitbag_tools::RulerMainWnd;

CRulerMainWnd::CRulerMainWnd()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

const crest::ui::BindingTable& CRulerMainWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CRulerMainWnd>(kRulerWindowName, {"RulerMainWnd.xml"})
            .Folder(kToolsSkinSubfolder)
            .Controls([](const std::string& cls) { return CreateRotatableControl(cls); })
            .Bind(&CRulerMainWnd::ruler_, std::string(skin::ruler.name))
            .On(crest::ui::kNotifyWindowInit, "", &CRulerMainWnd::OnShown)
            .OnClick(skin::btn_close, [](CRulerMainWnd& w) { w.Close(1); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CRulerMainWnd);

// The ruler starts at the model's angle.
std::unique_ptr<crest::ui::Control> CRulerMainWnd::CreateControl(const std::string& className) {
    return CreateRotatableControl(className, model_.Angle());
}

void CRulerMainWnd::InitWindow() {
    // The screen size is known for certain once the window exists.
    const crest::win::Size s = crest::win::ScreenSize();
    model_ = RulerModel(s.width, s.height);
}

void CRulerMainWnd::OnShown() {
    const crest::win::Size s = crest::win::ScreenSize();
    PlaceFloat(skin::main, {0, 0, s.width, s.height});
    model_.Init();
    ready_ = true;
    Apply({true, false});
}

void CRulerMainWnd::Apply(const ToolAction& action) {
    PlaceFloat(skin::ruler, model_.RulerRect());
    ruler_->SetAngle(model_.Angle());
    ruler_->SetCentre(static_cast<float>(model_.Centre().x), static_cast<float>(model_.Centre().y));
    PlaceFloat(skin::btn_rotating, model_.RotateButton());
    PlaceFloat(skin::btn_close, model_.CloseButton());
    if (action.repaint) Invalidate();
    if (action.close) Close(1);
}

bool CRulerMainWnd::OnLButtonDown(QPoint pt) {
    if (!ready_) return false;
    const ToolAction action = model_.Press({pt.x(), pt.y()});
    Apply(action);
    return action.close;
}

bool CRulerMainWnd::OnMouseMove(QPoint pt) {
    if (!ready_) return false;
    const bool busy = model_.IsRotating() || model_.DragState() == RulerModel::Drag::kMoving;
    const ToolAction action = model_.Move({pt.x(), pt.y()});
    if (busy)
        Apply(action);
    else if (action.repaint)
        Invalidate();
    return false;
}

bool CRulerMainWnd::OnLButtonUp(QPoint pt) {
    if (!ready_) return false;
    Apply(model_.Release({pt.x(), pt.y()}));
    return false;
}

}  // namespace kitbag::tools
