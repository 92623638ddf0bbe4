#pragma once
// One QApplication for the test program, and small helpers for driving the
// tool windows without a display.

#include "harness/ui_test.h"

#include "kitbag/tools/tool_window.h"
#include "platform/ui/control.h"

namespace kitbag::tools::test {

inline void EnsureApp() { crest::harness::UiApplication(); }

// Creates the window over the whole 1920 x 1080 screen and shows it (which
// sends "windowinit"), without a modal loop.
inline bool OpenShown(ToolWindow& w, const char* name) {
    crest::ui::WindowOptions options;
    options.rect = {0, 0, 1920, 1080};
    options.topmost = true;
    if (w.Create(0, name, options) == 0) return false;
    w.ShowWindow(true);
    return true;
}

inline void Drag(ToolWindow& w, QPoint from, QPoint to, int steps = 1) {
    w.InputMouse(crest::ui::ControlEvent::kMouseDown, from);
    for (int i = 1; i <= steps; ++i)
        w.InputMouse(crest::ui::ControlEvent::kMouseMove, from + (to - from) * i / steps);
    w.InputMouse(crest::ui::ControlEvent::kMouseUp, to);
}

}  // namespace kitbag::tools::test
