#pragma once
// The window host control: a control that carries a window of the layer
// inside a skin, so that the window moves with the control and shows and
// hides with it, whether the control itself or a parent is shown or hidden.
// The control owns nothing: the window's creator destroys the window.
//
//   std::unique_ptr<Control> MakeControl(const std::string& cls) {   // the table's factory
//       return cls == "Wnd" ? std::make_unique<CWndUI>(CWndUI::Kind::kBooth) : nullptr;
//   }
//   void InitWindow() override { host_->Attach(player_.Create(*this)); }

#include <QRect>
#include <string>

#include "platform/ui/control.h"
#include "platform/win/types.h"

namespace crest::ui {

class CWndUI : public Control {
  public:
    enum class Kind {
        // Placing moves the window without showing it; the window shows and
        // hides with the control and its parents.
        kContent,
        // The video booth's build: every placing also shows the window, and
        // it hides only with the control's parents.
        kBooth,
    };

    explicit CWndUI(Kind kind = Kind::kContent) : kind_(kind) {}
    std::string GetClass() const override { return "WndUI"; }

    // Keeps `hwnd` when it is a window (placing it at the control and
    // showing it as the control is shown); else keeps nothing. True when kept.
    bool Attach(win::Hwnd hwnd);
    win::Hwnd GetHWND() const { return hwnd_; }
    Kind kind() const { return kind_; }

    void SetPos(const QRect& rect) override;
    void SetVisible(bool visible) override;

  protected:
    void OnShownChanged() override;

  private:
    const Kind kind_;
    win::Hwnd hwnd_ = 0;
    bool ownChange_ = false;  // inside SetVisible
};

}  // namespace crest::ui
