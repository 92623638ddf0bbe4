#pragma once
// A child window of a skinned window that is a widget inside the parent's
// widget: a window of the layer (a child of the parent's window) whose
// widget is placed, shown, hidden and enabled as that window is, in the
// parent's window coordinates, and so moves with the parent. What the
// widget is (a native surface another library draws into, a transparent
// surface that takes input) is the derived class's; NativeChildWindow and
// InputChildWindow are the two.

#include <QPointer>
#include <string>

#include "platform/win/types.h"
#include "platform/win/window_proc.h"

class QWidget;

namespace crest::ui {

class SkinnedWindow;

class WidgetChildWindow : public win::WindowProc {
  public:
    WidgetChildWindow() = default;
    // Destroys the window when it still exists.
    ~WidgetChildWindow() override;
    WidgetChildWindow(const WidgetChildWindow&) = delete;
    WidgetChildWindow& operator=(const WidgetChildWindow&) = delete;

    // Makes the window, on the GUI thread: a visible child of `parent` (which
    // must have been created) with an empty rectangle. A second call gives
    // the window already made. 0 on failure.
    win::Hwnd Create(SkinnedWindow& parent, const std::string& className, const std::string& title);
    win::Hwnd GetHWND() const { return hwnd_; }
    // Destroys the window now; nothing when there is none.
    void Destroy();
    // The widget, for tests; nullptr without a window.
    QWidget* Widget() const { return widget_; }

    win::Lresult Handle(win::Message& m) override;
    void OnFinalMessage(win::Hwnd hwnd) override;

  protected:
    // The widget of a new window, a child of `parent`.
    virtual QWidget* MakeWidget(QWidget* parent) = 0;

  private:
    void Place();

    win::Hwnd hwnd_ = 0;
    QPointer<QWidget> widget_;  // a child of the parent's widget; may go with it
};

}  // namespace crest::ui
