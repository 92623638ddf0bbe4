#pragma once
// The booth's settings window "ParamSetWnd": the camera in use and its
// picture size, the buttons that open their drop-down lists, and the
// brightness slider. It changes nothing itself: it asks the client window
// ("ClientWnd") by message, and the client window switches the camera and
// calls back the setters below. Its calls run on the GUI thread.

#include <string>

#include "dorided/param_file.h"
#include "dorided/param_set_logic.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class ParamSet : public ui::SkinnedWindow {
  public:
    // The brightness the "auto" button restores.
    static constexpr int kNormalBrightness = 50;

    explicit ParamSet(std::string param_path = ParamFile::DefaultPath());

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    std::string GetDeviceText() const { return device_->GetText(); }
    std::string GetRatioText() const { return ratio_->GetText(); }
    // The text and the tool tip of the camera or the size field.
    void SetDeviceText(const std::string& text);
    void SetRatioText(const std::string& text);
    // Moves the slider without telling the client window.
    void SetBrightnessSlider(int value);

  protected:
    void InitWindow() override;

  private:
    void OnAuto();
    void OnListClick(BoothList list);
    void OnSliderValue();
    void OnListOpened(BoothList list);
    void OnListClosed(BoothList list, const win::Message& m);
    // The button's mark ("1" while its list stands open) and its pictures.
    void ShowListButton(BoothList list, bool open_images);
    ui::Button* ListButton(BoothList list) const {
        return list == BoothList::kDevice ? dev_ : size_;
    }
    ui::Button* ListField(BoothList list) const {
        return list == BoothList::kDevice ? device_ : ratio_;
    }

    ParamFile file_;
    ParamSetLogic logic_;
    ui::Button* device_ = nullptr;  // "devcontext"
    ui::Button* ratio_ = nullptr;   // "ratiocontext"
    ui::Button* dev_ = nullptr;     // "dev"
    ui::Button* size_ = nullptr;    // "ratio"
    ui::Slider* slider_ = nullptr;  // "progeress"
};

}  // namespace crest::booth
