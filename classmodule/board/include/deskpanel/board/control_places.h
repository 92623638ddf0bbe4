#pragma once
// Small helpers of the class module's windows for placing and picturing
// controls.

#include <QRect>
#include <string>
#include <string_view>

#include "platform/ui/control.h"
#include "platform/ui/control_name.h"
#include "platform/win/types.h"

namespace deskpanel {

inline QRect ToQRect(const crest::win::Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

// A control of a template's instance by name, as T; nullptr when the
// template lacks it.
template <class T = crest::ui::Control>
T* Part(crest::ui::Control& item, const char* name) {
    return dynamic_cast<T*>(item.FindControl(name));
}
// The same by a name of the template skin's header, as the class it gives.
template <class C>
C* Part(crest::ui::Control& item, crest::ui::ControlName<C> control) {
    return dynamic_cast<C*>(item.FindControl(control.name));
}

// An image attribute that names a local picture file by its path as it
// stands (quoted, so '=' or ',' in the path do not change what it names).
std::string PictureImage(std::string_view path);

// Writes one line of a window into the module's log, placed at `routine`.
void WindowLog(const char* file, const char* routine, std::string_view text);

}  // namespace deskpanel
