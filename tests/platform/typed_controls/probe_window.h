#pragma once
// A window with members of several control classes, for the binding probes.

#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

struct ProbeWnd : crest::ui::SkinnedWindow {
    crest::ui::Edit* edit = nullptr;
    crest::ui::Label* label = nullptr;
    crest::ui::Control* control = nullptr;
    crest::ui::Button* button = nullptr;
    void OnOk() {}
};
