/*
 * Lets callers read and change a window's controls by name without handling pointers. Each
 * function looks the control up anew; if it is missing, setters do nothing and getters return
 * false, an empty string or a default rectangle.
 */
#include "kitbag/control_helpers.h"

#include "kitbag/qt_geometry.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"

namespace kitbag {

using crest::ui::Control;
using crest::ui::SkinnedWindow;

void SetControlVisible(const SkinnedWindow& w, const std::string& name, bool visible) {
    if (Control* c = w.FindControl(name)) c->SetVisible(visible);
}

// False covers both a hidden control and a missing one, so callers cannot tell them apart;
// IsControlEnabled works the same way.
bool IsControlVisible(const SkinnedWindow& w, const std::string& name) {
    const Control* c = w.FindControl(name);
    return c != nullptr && c->IsVisible();
}

void SetControlEnabled(const SkinnedWindow& w, const std::string& name, bool enabled) {
    if (Control* c = w.FindControl(name)) c->SetEnabled(enabled);
}

bool IsControlEnabled(const SkinnedWindow& w, const std::string& name) {
    const Control* c = w.FindControl(name);
    return c != nullptr && c->IsEnabled();
}

// The cast gives null for a missing control and also for one that is not an Option, so both count
// as not selected.
bool IsOptionSelected(const SkinnedWindow& w, const std::string& name) {
    const auto* option = dynamic_cast<const crest::ui::Option*>(w.FindControl(name));
    return option != nullptr && option->IsSelected();
}

void SetControlText(const SkinnedWindow& w, const std::string& name, const std::string& text) {
    if (Control* c = w.FindControl(name)) c->SetText(text);
}

std::string GetControlText(const SkinnedWindow& w, const std::string& name) {
    const Control* c = w.FindControl(name);
    return c == nullptr ? std::string() : c->GetText();
}

void SetControlBkImage(const SkinnedWindow& w, const std::string& name, const std::string& image) {
    if (Control* c = w.FindControl(name)) c->SetBkImage(image);
}

void SetControlAttribute(const SkinnedWindow& w, const std::string& name,
                         const std::string& attribute, const std::string& value) {
    if (Control* c = w.FindControl(name)) c->SetAttribute(attribute, value);
}

// Places the control at rect and, if asked, has its host window repainted. A control without a
// host is still moved, but the repaint is skipped.
void SetControlFloatPos(const SkinnedWindow& w, const std::string& name, const Rect4& rect,
                        bool invalidate) {
    Control* c = w.FindControl(name);
    if (c == nullptr) return;
    c->PlaceFloat(ToQRect(rect));
    if (invalidate && c->GetHost() != nullptr) c->GetHost()->Invalidate();
}

// A missing control gives Rect4{}, so callers that need to know whether it exists must check
// separately.
Rect4 GetControlPos(const SkinnedWindow& w, const std::string& name) {
    const Control* c = w.FindControl(name);
    return c == nullptr ? Rect4{} : FromQRect(c->GetPos());
}

}  // namespace kitbag
