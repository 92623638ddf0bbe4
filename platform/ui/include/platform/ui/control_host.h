#pragma once
// What a control needs from the window that holds it: notifications, fonts,
// pictures, repaint and layout requests. A skinned window implements it; a
// test can implement it to drive controls with no window at all.

#include <QFont>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace crest::ui {

class Control;

class ControlHost {
  public:
    virtual ~ControlHost() = default;
    virtual void SendNotify(Control* sender, const std::string& type, std::uintptr_t wparam = 0,
                            std::intptr_t lparam = 0) = 0;
    // The font of index `id` of the skin (the default font for -1 or unknown ids).
    virtual QFont GetFont(int id) const = 0;
    // A picture of the skin, by its file name; nullptr when it cannot be loaded.
    virtual const QImage* GetImage(const std::string& file) = 0;
    // Paints everything again, or only this window rectangle.
    virtual void Invalidate() {}
    virtual void InvalidateRect(const QRect& rect) { Invalidate(); }
    virtual void NeedLayout() {}
    // The control that takes key presses.
    virtual void SetFocus(Control* control) {}
    virtual Control* GetFocus() const { return nullptr; }
    // Every control of the window (for option groups), root first.
    virtual Control* Root() const = 0;
    // The widget that hosted child windows are placed in; nullptr without a window.
    virtual QWidget* HostWidget() const { return nullptr; }
    // A control leaves the tree (it is being destroyed): forget pointers to it.
    virtual void ControlRemoved(Control* control) {}
    // Frees a removed control once the input being handled is done (a click
    // handler may remove the very control that was clicked).
    virtual void DeferDelete(std::unique_ptr<Control> control) = 0;
};

}  // namespace crest::ui
