#pragma once
// The edge button "expandWnd" at the right border of the screen: a click
// opens the photo list (3063 to the client window) and hides the button
// until the photo list shows it again; a drag of the picture that runs into
// it ends there (3039) once the client window armed it.

#include "platform/ui/ui.h"

namespace crest::booth {

class ExpandWnd : public ui::SkinnedWindow {
  public:
    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // The client window arms it when a drag starts.
    void SetArmed(bool armed) { armed_ = armed; }
    bool IsArmed() const { return armed_; }

    bool OnMouseMove(QPoint pt) override;

  private:
    void OnShown();
    void OnExpand();

    bool armed_ = false;
};

}  // namespace crest::booth
