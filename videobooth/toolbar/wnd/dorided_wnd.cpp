#include "dorided/dorided_wnd.h"

#include "dorided/booth_messages.h"
#include "dorided/clear_wnd.h"
#include "dorided/colour_key.h"
#include "platform/win/screen.h"
#include "skin/DoridedWnd.h"

namespace crest::booth {

namespace skin = crest::skin::DoridedWnd;

namespace {

constexpr const char* kPictureButtons[] = {
    skin::take_photograph.name, skin::moveBtn.name,    skin::penBtn.name,
    skin::eraseBtn.name,        skin::restoreBtn.name, skin::add.name,
    skin::reduce.name,          skin::left.name,       skin::right.name};

// A click that only tells the client window.
template <win::MessageId Id>
void Tell(DoridedWnd&) {
    PostToBooth(kClientTitle, Id);
}

}  // namespace

const ui::BindingTable& DoridedWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DoridedWnd>("DoridedWnd", {"DoridedWnd.xml"})
            .Bind(&DoridedWnd::showSize_, skin::showSize)
            .Bind(&DoridedWnd::eraser_, skin::eraseBtn)
            .On(ui::kNotifyWindowInit, "", &DoridedWnd::OnShown)
            .OnClick(skin::moveBtn, Tell<WM_BOOTH_PEN_SELECT>)
            .OnClick(skin::penBtn, Tell<WM_BOOTH_PEN_DRAW>)
            .OnClick(skin::eraseBtn, &DoridedWnd::OnEraser)
            .OnClick(skin::restoreBtn, Tell<WM_BOOTH_PEN_RECALL>)
            .OnClick(skin::take_photograph, Tell<WM_BOOTH_TAKE_PHOTO>)
            .OnClick(skin::add, [](DoridedWnd& w) { w.OnZoom(true); })
            .OnClick(skin::reduce, [](DoridedWnd& w) { w.OnZoom(false); })
            .OnClick(skin::left, Tell<WM_BOOTH_ROTATE_LEFT>)
            .OnClick(skin::right, Tell<WM_BOOTH_ROTATE_RIGHT>)
            .OnClick(skin::setting, Tell<WM_BOOTH_SETTINGS>)
            .OnClick(skin::closeBtn, &DoridedWnd::OnCloseBooth);
    return table;
}
CREST_UI_REGISTER_WINDOW(DoridedWnd);

DoridedWnd::DoridedWnd(BoothCommandLine command_line) : commandLine_(std::move(command_line)) {}

void DoridedWnd::OnShown() {
    SetZoomPercent(ZoomPercent::kStart);
    SetColourKey(kBoothColourKey);
}

void DoridedWnd::SetZoomPercent(int percent) {
    zoom_.Set(percent);
    showSize_->SetText(ZoomText(percent));
}

void DoridedWnd::EnablePhotoButton(bool enable) {
    if (ui::Control* c = FindControl(skin::take_photograph.name)) c->SetEnabled(enable);
}

void DoridedWnd::EnableButtons(bool enable) {
    for (const char* name : kPictureButtons)
        if (ui::Control* c = FindControl(name)) c->SetEnabled(enable);
}

void DoridedWnd::SetLastPhoto(std::string name, std::string path) {
    photoName_ = std::move(name);
    photoPath_ = std::move(path);
}

void DoridedWnd::OnEraser() {
    // The click comes before the option changes: a click on the eraser that
    // is already on offers to clear the whole drawing.
    if (eraser_->IsSelected()) {
        const QRect button = eraser_->GetPos();
        const win::Rect bar = GetRect();
        ui::CreateSpec spec{.owner = 0, .title = kClearTitle};
        spec.options.rect = {bar.x + button.left() - 58, win::ScreenSize().height - 120,
                             ClearWnd::kWidth, ClearWnd::kHeight};
        spec.options.topmost = true;
        ui::ShowModal<ClearWnd>(spec);
    }
    PostToBooth(kClientTitle, WM_BOOTH_PEN_ERASER);
}

void DoridedWnd::OnZoom(bool in) {
    const std::optional<int> next = zoom_.Next(in);
    if (!next) return;
    if (!PostToBooth(kClientTitle, in ? WM_BOOTH_ZOOM_IN : WM_BOOTH_ZOOM_OUT)) return;
    SetZoomPercent(*next);
}

void DoridedWnd::OnCloseBooth() {
    PostToBooth(kFrameTitle, win::kWmClose);
    if (commandLine_.IsHandOff()) {
        if (const win::Hwnd teacher = commandLine_.NoticeWindow())
            win::PostMessage(teacher, WM_BOOTH_CLOSED_MSG);
    }
}

}  // namespace crest::booth
