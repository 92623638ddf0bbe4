#include "kitbag/tools/protractor_main_wnd.h"

#include <cstdio>

#include "platform/win/screen.h"
#include "skin/kitbag_tools/ProtratorMain.h"

namespace kitbag::tools {

namespace skin = crest::skin::kitbag_tools::ProtratorMain;

CProtratorMain::CProtratorMain()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

const crest::ui::BindingTable& CProtratorMain::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CProtratorMain>(kProtractorWindowName, {"ProtratorMain.xml"})
            .Folder(kToolsSkinSubfolder)
            .Controls([](const std::string& cls) { return CreateRotatableControl(cls); })
            .Bind(&CProtratorMain::protractor_, std::string(skin::protrator.name))
            .Bind(&CProtratorMain::line1_, std::string(skin::line_1.name))
            .Bind(&CProtratorMain::line2_, std::string(skin::line_2.name))
            .Bind(&CProtratorMain::angleLabel_, skin::angle)
            .On(crest::ui::kNotifyWindowInit, "", &CProtratorMain::OnShown)
            .OnClick(skin::btn_close, [](CProtratorMain& w) { w.Close(1); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CProtratorMain);

void CProtratorMain::InitWindow() {
    // The screen size is known for certain once the window exists.
    const crest::win::Size s = crest::win::ScreenSize();
    model_ = ProtractorModel(s.width, s.height);
}

void CProtratorMain::OnShown() {
    const crest::win::Size s = crest::win::ScreenSize();
    PlaceFloat(skin::main, {0, 0, s.width, s.height});
    model_.Init();
    ready_ = true;
    Apply(true);
}

void CProtratorMain::Apply(bool repaint) {
    const Point pivot = model_.Pivot();
    auto turn = [&](RotatableUI* r, float angle) {
        r->SetAngle(angle);
        r->SetCentre(static_cast<float>(pivot.x), static_cast<float>(pivot.y));
    };
    PlaceFloat(skin::protrator, model_.ProtractorRect());
    turn(protractor_, model_.Rotation());
    PlaceFloat(skin::line_1, model_.LineRect());
    PlaceFloat(skin::line_2, model_.LineRect());
    turn(line1_, model_.LineAngle(1));
    turn(line2_, model_.LineAngle(2));
    PlaceFloat(skin::btn_pull_1, model_.Handle(1));
    PlaceFloat(skin::btn_pull_2, model_.Handle(2));
    PlaceFloat(skin::btn_rotating, model_.RotateButton());
    PlaceFloat(skin::btn_close, model_.CloseButton());
    PlaceFloat(skin::angle, model_.LabelRect());
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%08X", model_.LabelColour());
    angleLabel_->SetAttribute("textcolor", colour);
    angleLabel_->SetText(model_.LabelText());
    if (repaint) Invalidate();
}

bool CProtratorMain::OnLButtonDown(QPoint pt) {
    if (!ready_) return false;
    Apply(model_.Press({pt.x(), pt.y()}).repaint);
    return false;
}

bool CProtratorMain::OnMouseMove(QPoint pt) {
    if (!ready_) return false;
    Apply(model_.Move({pt.x(), pt.y()}).repaint);
    return false;
}

bool CProtratorMain::OnLButtonUp(QPoint pt) {
    if (!ready_) return false;
    Apply(model_.Release({pt.x(), pt.y()}).repaint);
    return false;
}

}  // namespace kitbag::tools
