#include "dorided/param_set.h"

#include "dorided/booth_messages.h"
#include "skin/ParamSetWnd.h"

namespace crest::booth {

namespace skin = crest::skin::ParamSetWnd;

namespace {

constexpr const char* kClosedImage = "展台/参数设置关闭/3初始.png";
constexpr const char* kClosedHotImage = "展台/参数设置关闭/3经过.png";
constexpr const char* kOpenImage = "展台/参数设置关闭/4初始.png";
constexpr const char* kOpenHotImage = "展台/参数设置关闭/4经过.png";

}  // namespace

const ui::BindingTable& ParamSet::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ParamSet>(kSettingsTitle, {"ParamSetWnd.xml"})
            .Bind(&ParamSet::device_, skin::devcontext)
            .Bind(&ParamSet::ratio_, skin::ratiocontext)
            .Bind(&ParamSet::dev_, skin::dev)
            .Bind(&ParamSet::size_, skin::ratio)
            .Bind(&ParamSet::slider_, skin::progeress)
            .OnClick(skin::auto_, &ParamSet::OnAuto)
            .OnClick(skin::close, [](ParamSet& w) { w.Close(); })
            .OnClick(skin::dev, [](ParamSet& w) { w.OnListClick(BoothList::kDevice); })
            .OnClick(skin::devcontext, [](ParamSet& w) { w.OnListClick(BoothList::kDevice); })
            .OnClick(skin::ratio, [](ParamSet& w) { w.OnListClick(BoothList::kRatio); })
            .OnClick(skin::ratiocontext, [](ParamSet& w) { w.OnListClick(BoothList::kRatio); })
            .On(ui::kNotifyValueChanging, skin::progeress, &ParamSet::OnSliderValue)
            .OnValue(skin::progeress, &ParamSet::OnSliderValue)
            .OnMessage(WM_BOOTH_DEVICE_LIST_OPENED,
                       [](ParamSet& w) { w.OnListOpened(BoothList::kDevice); })
            .OnMessage(WM_BOOTH_RATIO_LIST_OPENED,
                       [](ParamSet& w) { w.OnListOpened(BoothList::kRatio); })
            .OnMessage(WM_BOOTH_DEVICE_LIST_CLOSED,
                       [](ParamSet& w, win::Message& m) { w.OnListClosed(BoothList::kDevice, m); })
            .OnMessage(WM_BOOTH_RATIO_LIST_CLOSED,
                       [](ParamSet& w, win::Message& m) { w.OnListClosed(BoothList::kRatio, m); })
            .OnMessage(WM_BOOTH_LIST_OPENING, [](ParamSet&) {});
    return table;
}
CREST_UI_REGISTER_WINDOW(ParamSet);

ParamSet::ParamSet(std::string param_path) : file_(std::move(param_path)) {}

void ParamSet::InitWindow() {
    const BoothParams params = file_.Read();
    SetDeviceText(params.device);
    SetRatioText(params.ratio);
    logic_.OnSliderSet(slider_->GetValue());
    ShowListButton(BoothList::kDevice, false);
    ShowListButton(BoothList::kRatio, false);
}

void ParamSet::SetDeviceText(const std::string& text) {
    device_->SetText(text);
    device_->SetToolTip(text);
}

void ParamSet::SetRatioText(const std::string& text) {
    ratio_->SetText(text);
    ratio_->SetToolTip(text);
}

void ParamSet::SetBrightnessSlider(int value) {
    slider_->SetValue(value);
    logic_.OnSliderSet(slider_->GetValue());
}

void ParamSet::OnAuto() {
    SendToBooth(kClientTitle, WM_BOOTH_SET_BRIGHTNESS, 0, kNormalBrightness);
    SetBrightnessSlider(kNormalBrightness);
}

void ParamSet::OnSliderValue() {
    if (const auto value = logic_.OnSliderValue(slider_->GetValue()))
        SendToBooth(kClientTitle, WM_BOOTH_SET_BRIGHTNESS, 0, *value);
}

void ParamSet::OnListClick(BoothList list) {
    if (logic_.OnListClicked(list)) {
        PostToBooth(kClientTitle,
                    list == BoothList::kDevice ? WM_BOOTH_DEVICE_LIST : WM_BOOTH_RATIO_LIST);
    }
    ShowListButton(list, false);
}

void ParamSet::OnListOpened(BoothList list) {
    logic_.OnListOpened(list);
    ShowListButton(list, true);
}

void ParamSet::OnListClosed(BoothList list, const win::Message& m) {
    bool inField = false;
    if (const ScreenPoint* at = m.Data<ScreenPoint>()) {
        const win::Rect r = GetRect();
        inField = ListField(list)->GetPos().contains(QPoint(at->x - r.x, at->y - r.y));
    }
    logic_.OnListClosed(list, inField);
    // The button shows the list closed, whatever its mark says.
    ShowListButton(list, false);
}

void ParamSet::ShowListButton(BoothList list, bool open_images) {
    ui::Button* button = ListButton(list);
    button->SetUserData(logic_.IsOpen(list) ? "1" : "0");
    button->SetAttribute("normalimage", open_images ? kOpenImage : kClosedImage);
    button->SetAttribute("hotimage", open_images ? kOpenHotImage : kClosedHotImage);
}

}  // namespace crest::booth
