#include "quillpad/windows/normal_epen_wnd.h"

#include <glog/logging.h>

#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "quillpad/own_windows.h"
#include "quillpad/pen_bar.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/windows/normal_clear_wnd.h"
#include "quillpad/windows/normal_pen_set_wnd.h"
#include "skin/quillpad/eboard_bottom_mid.h"

namespace quillpad {

namespace skin = crest::skin::quillpad::eboard_bottom_mid;

namespace {
constexpr int kPenSettingWidth = 328, kPenSettingHeight = 164;
constexpr int kClearSliderWidth = 210, kClearSliderHeight = 65;
}  // namespace

// The row of one option.
template <PenBarOption O>
void NormalEpenWnd::Chose(NormalEpenWnd& w, ui::NotifyMsg& msg) {
    w.OnOption(msg, O);
}

const ui::BindingTable& NormalEpenWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalEpenWnd>(kPenBarTitle, {"eboard_bottom_mid.xml"})
            .Folder(kSkinFolder)
            .Bind(&NormalEpenWnd::select_, skin::select)
            .Bind(&NormalEpenWnd::pen_, skin::pen)
            .Bind(&NormalEpenWnd::eraser_, skin::eraser)
            .OnClick(skin::select, &NormalEpenWnd::Chose<PenBarOption::kSelect>)
            .OnClick(skin::pen, &NormalEpenWnd::Chose<PenBarOption::kPen>)
            .OnClick(skin::eraser, &NormalEpenWnd::Chose<PenBarOption::kEraser>)
            .OnClick(skin::recall, &NormalEpenWnd::Chose<PenBarOption::kRecall>)
            .OnClick(skin::reform, &NormalEpenWnd::Chose<PenBarOption::kReform>)
            .OnClick(skin::tool, &NormalEpenWnd::Chose<PenBarOption::kTool>);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalEpenWnd);

crest::win::Hwnd NormalEpenWnd::PenSetting() const {
    return win::IsWindow(penSetting_) ? penSetting_ : 0;
}

crest::win::Hwnd NormalEpenWnd::ClearSlider() const {
    return win::IsWindow(clearSlider_) ? clearSlider_ : 0;
}

void NormalEpenWnd::DismissPopups() {
    if (const win::Hwnd setting = PenSetting()) win::ShowWindow(setting, false);
    if (const win::Hwnd slider = ClearSlider()) win::PostMessage(slider, win::kWmClose);
}

QPoint NormalEpenWnd::ScreenPoint(QPoint client) const {
    const win::Rect r = GetRect();
    return client + QPoint(r.x, r.y);
}

void NormalEpenWnd::OnOption(ui::NotifyMsg& msg, PenBarOption chosen) {
    // The click comes before the option is selected: a selected one was the tool already.
    auto* option = dynamic_cast<ui::Option*>(msg.sender);
    const bool wasSelected = option != nullptr && option->IsSelected();
    const PenBarClick click = OnPenBarClick(chosen, wasSelected, ClearSlider() != 0);
    if (click.post != 0)
        if (const win::Hwnd drawing = FindOwnWindow(kDrawingWindowTitle))
            win::PostMessage(drawing, click.post);
    switch (click.action) {
        case PenBarClick::kTogglePenSetting:
            TogglePenSetting();
            break;
        case PenBarClick::kOpenClearSlider:
            OpenClearSlider();
            break;
        case PenBarClick::kCloseClearSlider:
            win::PostMessage(ClearSlider(), win::kWmClose);
            break;
        case PenBarClick::kNothing:
            break;
    }
    if (click.logHidePpt)
        LOG(INFO) << "隐藏PPT消息:"
                  << "T|PPTCtrl|Hide";
}

void NormalEpenWnd::TogglePenSetting() {
    if (const win::Hwnd setting = PenSetting()) {
        win::ShowWindow(setting, !win::IsWindowVisible(setting));
        return;
    }
    const QPoint at = ScreenPoint({kPenButtonX, 0});
    penSetting_ = ui::Open<NormalPenSetWnd>(
        {GetHWND(), kPenSettingTitle,
         PopupOptions({at.x() - 120, at.y() - 170, kPenSettingWidth, kPenSettingHeight}, true)});
}

void NormalEpenWnd::OpenClearSlider() {
    const QPoint at = ScreenPoint({kEraserButtonX, 0});
    clearSlider_ = ui::Open<NormalClearWnd>(
        {GetHWND(), kClearSliderTitle,
         PopupOptions({at.x() - 68, at.y() - 71, kClearSliderWidth, kClearSliderHeight}, true)});
}

bool NormalEpenWnd::OnLButtonDown(QPoint pt) {
    const PenBarPress press = OnPenBarPress(pt.x());
    if (press.hidePenSetting)
        if (const win::Hwnd setting = PenSetting()) win::ShowWindow(setting, false);
    if (press.closeClearSlider)
        if (const win::Hwnd slider = ClearSlider()) win::PostMessage(slider, win::kWmClose);
    return false;  // the option under the pointer takes the press too
}

}  // namespace quillpad
