#pragma once
// Preview_ControlWnd: the bar over the preview's video (skin
// "previewcontrol.xml"), owned by the preview: play and pause, the seek and
// volume sliders, full screen and back. Its buttons send UM_WND_COMMAND to
// the preview; the bar and the centre button hide two seconds after the
// pointer left them while the media plays.

#include <functional>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/materials/preview_logic.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

// Timer 1 of the control window hides the bars.
inline constexpr crest::win::TimerId kControlHideTimer = 1;

class PreviewControlWnd : public crest::ui::SkinnedWindow {
  public:
    // `preview`: the window the buttons command.
    PreviewControlWnd(const LecternInterface& module, crest::win::Hwnd preview)
        : module_(module), preview_(preview) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override { overBar_ = false; }
    bool OnKey(const crest::ui::KeyInput&) override { return true; }
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonDblClk(QPoint pt) override;

    // What the preview does when a slider's value changes (the value given).
    void SetSliderHandlers(std::function<void(int)> seek, std::function<void(int)> volume) {
        onSeek_ = std::move(seek);
        onVolume_ = std::move(volume);
    }

    void SetNormalLayout();
    void SetFullScreenLayout();
    bool IsFullScreen() const;
    // The time text and the seek slider.
    void ShowTime(const std::string& text, int sliderValue);
    // After the media ended: "play" and "play1" shown, "pause" hidden.
    void ShowEnded();
    crest::ui::Slider* seekSlider() const { return playSlider_; }
    crest::ui::Slider* volumeSlider() const { return voiceSlider_; }
    bool overBar() const { return overBar_; }

  private:
    void Apply(const ControlLayout& layout);
    void ShowBars();
    void OnPlay();
    void OnPause();
    void OnPlayLarge();
    void OnFull();
    void OnNoFull();
    void OnVolumeValue();
    void OnSeekValue();
    void OnCommand(crest::win::Message& m);
    void OnHideTimer();
    void Send(int code);

    const LecternInterface& module_;
    crest::win::Hwnd preview_;
    bool overBar_ = false;
    std::function<void(int)> onSeek_, onVolume_;
    crest::ui::Container* lay1_ = nullptr;
    crest::ui::Container* lay2_ = nullptr;
    crest::ui::Slider* playSlider_ = nullptr;
    crest::ui::Label* time_ = nullptr;
    crest::ui::Button* play_ = nullptr;
    crest::ui::Button* pause_ = nullptr;
    crest::ui::Button* play1_ = nullptr;
    crest::ui::Button* pause1_ = nullptr;
    crest::ui::Slider* voiceSlider_ = nullptr;
    crest::ui::Button* voice_ = nullptr;
    crest::ui::Label* bg_ = nullptr;
    crest::ui::Label* line_ = nullptr;
    crest::ui::Button* full_ = nullptr;
    crest::ui::Button* nofull_ = nullptr;
};

}  // namespace deskpanel
