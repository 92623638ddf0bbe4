#pragma once
// The presentation engine's show window (class "screenClass"): one slide
// picture centred on black. Keys and clicks go to the engine as the
// commands a slide show takes.

#include <QImage>
#include <functional>

#include "platform/ui/control.h"
#include "platform/ui/skinned_window.h"

namespace crest::office {

enum class ShowCommand { kNext, kPrevious, kFirst, kLast, kExit };

// The control of the skin's "SlideView": its picture centred in its rectangle.
class SlideView : public ui::Control {
  public:
    std::string GetClass() const override { return "SlideView"; }
    void SetPicture(QImage picture);
    const QImage& picture() const { return picture_; }

  protected:
    void PaintStatus(QPainter& p) override;

  private:
    QImage picture_;
};

class ShowWnd : public ui::SkinnedWindow {
  public:
    // `gone` runs when the window is destroyed, by its owner or with its parent.
    ShowWnd(std::function<void(ShowCommand)> command, std::function<void()> gone)
        : command_(std::move(command)), gone_(std::move(gone)) {}

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    void SetPicture(QImage picture) { slide_->SetPicture(std::move(picture)); }
    const QImage& picture() const { return slide_->picture(); }
    QSize SlideSize() const { return slide_->GetPos().size(); }

    bool OnKey(const ui::KeyInput& e) override;
    bool OnMouse(const ui::MouseInput& e) override;
    void OnDestroy() override {
        if (gone_) gone_();
    }

  private:
    std::function<void(ShowCommand)> command_;
    std::function<void()> gone_;
    SlideView* slide_ = nullptr;
};

}  // namespace crest::office
