#pragma once
// The window host control: a control that carries a window of the layer
// inside a skin, so that the window moves with the control and shows and
// hides with it, whether the control itself or a parent is shown or hidden.
// The control owns nothing: the window's creator destroys the window.
//
//   std::unique_ptr<Control> CreateControl(const std::string& cls) override {
//       auto host = std::make_unique<CWndUI>(CWndUI::Kind::kBooth);
//       host->Attach(player_.GetHWND());
//       return host;
//   }

#include <QRect>

#include "platform/ui/controls.h"
#include "platform/win/types.h"

namespace crest::ui {

class CWndUI : public WndHost {
  public:
    enum class Kind {
        // Placing moves the window without showing it; it is shown while the
        // control is shown.
        kContent,
        // The video booth's build: every placing also shows the window.
        kBooth,
    };

    explicit CWndUI(Kind kind = Kind::kContent) : kind_(kind) {}
    std::string GetClass() const override { return "WndUI"; }

    // Keeps `hwnd` when it is a window, else keeps nothing; true when kept.
    bool Attach(win::Hwnd hwnd);
    win::Hwnd GetHWND() const { return GetWindow(); }
    Kind kind() const { return kind_; }

    void SetPos(const QRect& rect) override;

  protected:
    void OnShownChanged() override;

  private:
    const Kind kind_;
};

}  // namespace crest::ui
