#pragma once
// Controls of a Kitbag window by name. A control missing from the skin is no
// error: setters do nothing, getters give false, "" or an empty rectangle.

#include <string>

#include "kitbag/geometry.h"
#include "platform/ui/skinned_window.h"

namespace kitbag {

void SetControlVisible(const crest::ui::SkinnedWindow& w, const std::string& name, bool visible);
bool IsControlVisible(const crest::ui::SkinnedWindow& w, const std::string& name);
void SetControlEnabled(const crest::ui::SkinnedWindow& w, const std::string& name, bool enabled);
bool IsControlEnabled(const crest::ui::SkinnedWindow& w, const std::string& name);
bool IsOptionSelected(const crest::ui::SkinnedWindow& w, const std::string& name);
void SetControlText(const crest::ui::SkinnedWindow& w, const std::string& name,
                    const std::string& text);
std::string GetControlText(const crest::ui::SkinnedWindow& w, const std::string& name);
void SetControlBkImage(const crest::ui::SkinnedWindow& w, const std::string& name,
                       const std::string& image);
void SetControlAttribute(const crest::ui::SkinnedWindow& w, const std::string& name,
                         const std::string& attribute, const std::string& value);
// Makes the control floating and places it at `rect` (window coordinates);
// the place holds through later layouts.
void SetControlFloatPos(const crest::ui::SkinnedWindow& w, const std::string& name,
                        const Rect4& rect, bool invalidate = true);
Rect4 GetControlPos(const crest::ui::SkinnedWindow& w, const std::string& name);

}  // namespace kitbag
