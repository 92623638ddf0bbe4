#include "deskpanel/materials/preview_control_wnd.h"

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "skin/deskpanel/previewcontrol.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

constexpr std::chrono::milliseconds kHideAfter{2000};

}  // namespace

const ui::BindingTable& PreviewControlWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<PreviewControlWnd>("Preview_ControlWnd", {"previewcontrol.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&PreviewControlWnd::lay1_, skin::previewcontrol::lay1)
            .Bind(&PreviewControlWnd::lay2_, skin::previewcontrol::lay2)
            .Bind(&PreviewControlWnd::playSlider_, skin::previewcontrol::playslider)
            .Bind(&PreviewControlWnd::time_, skin::previewcontrol::time)
            .Bind(&PreviewControlWnd::play_, skin::previewcontrol::play)
            .Bind(&PreviewControlWnd::pause_, skin::previewcontrol::pause)
            .Bind(&PreviewControlWnd::play1_, skin::previewcontrol::play1)
            .Bind(&PreviewControlWnd::pause1_, skin::previewcontrol::pause1)
            .Bind(&PreviewControlWnd::voiceSlider_, skin::previewcontrol::voiceslider)
            .Bind(&PreviewControlWnd::voice_, skin::previewcontrol::voice)
            .Bind(&PreviewControlWnd::bg_, skin::previewcontrol::bg)
            .Bind(&PreviewControlWnd::line_, skin::previewcontrol::line)
            .Bind(&PreviewControlWnd::full_, skin::previewcontrol::full)
            .Bind(&PreviewControlWnd::nofull_, skin::previewcontrol::nofull)
            .OnClick(skin::previewcontrol::play, &PreviewControlWnd::OnPlay)
            .OnClick(skin::previewcontrol::pause, &PreviewControlWnd::OnPause)
            .OnClick(skin::previewcontrol::play1, &PreviewControlWnd::OnPlayLarge)
            .OnClick(skin::previewcontrol::full, &PreviewControlWnd::OnFull)
            .OnClick(skin::previewcontrol::nofull, &PreviewControlWnd::OnNoFull)
            .OnValue(skin::previewcontrol::voiceslider, &PreviewControlWnd::OnVolumeValue)
            .OnValue(skin::previewcontrol::playslider, &PreviewControlWnd::OnSeekValue)
            .OnMessage(UM_WND_COMMAND, &PreviewControlWnd::OnCommand)
            .OnTimer(kControlHideTimer, &PreviewControlWnd::OnHideTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(PreviewControlWnd);

void PreviewControlWnd::Send(int code) { win::PostMessage(preview_, UM_WND_COMMAND, 0, code); }

void PreviewControlWnd::OnPlay() {
    pause_->SetVisible(true);
    play_->SetVisible(false);
    play1_->SetVisible(false);
    pause1_->SetVisible(false);
    Send(kPreviewPlay);
}

void PreviewControlWnd::OnPause() {
    play_->SetVisible(true);
    play1_->SetVisible(true);
    pause_->SetVisible(false);
    Send(kPreviewPause);
}

void PreviewControlWnd::OnPlayLarge() {
    pause_->SetVisible(true);
    play1_->SetVisible(false);
    pause1_->SetVisible(false);
    play_->SetVisible(false);
    Send(kPreviewPlay);
}

void PreviewControlWnd::OnFull() { Send(kPreviewFullScreen); }
void PreviewControlWnd::OnNoFull() { Send(kPreviewRestore); }

void PreviewControlWnd::OnVolumeValue() {
    voice_->SetAttribute("normalimage", ControlVoiceImage(voiceSlider_->GetValue()));
    if (onVolume_) onVolume_(voiceSlider_->GetValue());
}

void PreviewControlWnd::OnSeekValue() {
    if (onSeek_) onSeek_(playSlider_->GetValue());
}

void PreviewControlWnd::Apply(const ControlLayout& layout) {
    for (const ControlPos& place : layout.places) {
        if (ui::Control* c = FindControl(place.name)) c->SetAttribute("pos", place.pos);
    }
    FindControl(layout.shown)->SetVisible(true);
    FindControl(layout.hidden)->SetVisible(false);
}

void PreviewControlWnd::SetNormalLayout() { Apply(NormalControlLayout()); }

void PreviewControlWnd::SetFullScreenLayout() {
    Apply(FullScreenControlLayout(module_.ScreenWidth, module_.ScreenHeight));
}

bool PreviewControlWnd::IsFullScreen() const {
    return lay1_->GetPos().width() == module_.ScreenWidth;
}

void PreviewControlWnd::ShowTime(const std::string& text, int sliderValue) {
    time_->SetText(text);
    playSlider_->SetValue(sliderValue);
}

void PreviewControlWnd::ShowEnded() {
    play_->SetVisible(true);
    play1_->SetVisible(true);
    pause_->SetVisible(false);
}

void PreviewControlWnd::ShowBars() {
    lay1_->SetVisible(true);
    lay2_->SetVisible(true);
    win::SetTimer(GetHWND(), kControlHideTimer, kHideAfter);
}

bool PreviewControlWnd::OnLButtonDown(QPoint) {
    ShowBars();
    return false;
}

bool PreviewControlWnd::OnMouseMove(QPoint pt) {
    ShowBars();
    overBar_ =
        OverControlBar(IsFullScreen(), module_.ScreenWidth, module_.ScreenHeight, pt.x(), pt.y());
    if (overBar_) win::KillTimer(GetHWND(), kControlHideTimer);
    return false;
}

bool PreviewControlWnd::OnLButtonDblClk(QPoint pt) {
    const bool full = nofull_->IsVisible();
    if (const std::optional<int> code =
            DoubleClickCommand(full, module_.ScreenWidth, module_.ScreenHeight, pt.x(), pt.y()))
        Send(*code);
    return false;
}

void PreviewControlWnd::OnCommand(win::Message& m) {
    if (m.lparam == kPreviewPlay) win::SetTimer(GetHWND(), kControlHideTimer, kHideAfter);
}

void PreviewControlWnd::OnHideTimer() {
    win::KillTimer(GetHWND(), kControlHideTimer);
    if (!overBar_ && !play1_->IsVisible()) {
        lay1_->SetVisible(false);
        lay2_->SetVisible(false);
    }
}

}  // namespace deskpanel
