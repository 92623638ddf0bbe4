#include "kitbag/tools/protractor_main_wnd.h"

#include <cstdio>

#include "platform/win/screen.h"

namespace kitbag::tools {

CProtratorMain::CProtratorMain()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

std::unique_ptr<crest::ui::Control> CProtratorMain::CreateControl(const std::string& className) {
    if (!IsRotatableClass(className)) return nullptr;
    return std::make_unique<RotatableUI>(0.0f);
}

void CProtratorMain::InitWindow() {
    // The screen size is known for certain once the window exists.
    const crest::win::Size s = crest::win::ScreenSize();
    model_ = ProtractorModel(s.width, s.height);
}

void CProtratorMain::Notify(crest::ui::NotifyMsg& msg) {
    if (msg.type == crest::ui::kNotifyWindowInit) {
        const crest::win::Size s = crest::win::ScreenSize();
        PlaceFloat("main", {0, 0, s.width, s.height});
        model_.Init();
        ready_ = true;
        Apply(true);
    } else if (msg.type == crest::ui::kNotifyClick && msg.senderName == "btn_close") {
        Close(1);
    }
}

void CProtratorMain::Apply(bool repaint) {
    const Point pivot = model_.Pivot();
    auto turn = [&](const char* name, float angle) {
        if (auto* r = Find<RotatableUI>(name)) {
            r->SetAngle(angle);
            r->SetCentre(static_cast<float>(pivot.x), static_cast<float>(pivot.y));
        }
    };
    PlaceFloat("protrator", model_.ProtractorRect());
    turn("protrator", model_.Rotation());
    PlaceFloat("line_1", model_.LineRect());
    PlaceFloat("line_2", model_.LineRect());
    turn("line_1", model_.LineAngle(1));
    turn("line_2", model_.LineAngle(2));
    PlaceFloat("btn_pull_1", model_.Handle(1));
    PlaceFloat("btn_pull_2", model_.Handle(2));
    PlaceFloat("btn_rotating", model_.RotateButton());
    PlaceFloat("btn_close", model_.CloseButton());
    PlaceFloat("angle", model_.LabelRect());
    if (crest::ui::Control* label = FindControl("angle")) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%08X", model_.LabelColour());
        label->SetAttribute("textcolor", colour);
        label->SetText(model_.LabelText());
    }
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
