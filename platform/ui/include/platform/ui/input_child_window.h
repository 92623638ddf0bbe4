#pragma once
// A child window of a skinned window that draws nothing (what the parent
// draws under it shows through) and takes the pointer and touch input over
// its rectangle: a layer over a picture that turns presses, drags and
// pinches into actions. It is a widget inside the parent's widget, so it
// moves with the parent (widget_child_window.h).
//
// Mouse input reaches OnMouse, from the screen and from posted mouse
// messages alike (points in this window's coordinates); touch reaches
// OnTouch; its timers (win::SetTimer on its handle) OnTimer.
//
//   class Surface : public InputChildWindow {
//       bool OnMouse(const MouseInput& e) override { ... }
//   };
//   Surface surface;
//   host->Attach(surface.Create(viewer, "ImageDialog", "ImageDialog"));   // a CWndUI

#include "platform/ui/input.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/widget_child_window.h"

namespace crest::ui {

class InputChildWindow : public WidgetChildWindow {
  public:
    // True swallows the input.
    virtual bool OnMouse(const MouseInput& e) { return false; }
    virtual void OnTouch(const TouchEventInfo& e) {}
    virtual void OnTimer(win::TimerId id) {}

    // True when the pointer is over this window with no other window of the
    // program in front of it there.
    bool IsCursorOver() const;

    // Input as the screen delivers it (the widget and the test driver come in here).
    void InputMouse(const MouseInput& e);
    void InputTouch(const TouchEventInfo& e) { OnTouch(e); }

    win::Lresult Handle(win::Message& m) override;

  protected:
    QWidget* MakeWidget(QWidget* parent) override;
};

}  // namespace crest::ui
