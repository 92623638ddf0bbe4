#pragma once
// One QApplication per test program, and ways to reach the windows that a
// modal call opens while it runs.

#include <functional>
#include <memory>
#include <string>

#include "harness/ui_test.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace kitbag::test {

inline void EnsureApp() { crest::harness::UiApplication(); }

// The shared UI fixture's helpers (tests/harness/ui_test.h): the top shown
// window titled `title`, and a step run once one is shown (within the
// fixture's deadline, dropped when the test ends or `alive` turns false).
inline crest::ui::SkinnedWindow* FindShown(const std::string& title) {
    return crest::harness::FindShown(title);
}
inline void WhenShown(const std::string& title, std::function<void(crest::ui::SkinnedWindow&)> fn,
                      std::shared_ptr<bool> alive = nullptr) {
    crest::harness::WhenShown<crest::ui::SkinnedWindow>(title,
                                                        [fn, alive](crest::ui::SkinnedWindow& w) {
                                                            if (!alive || *alive) fn(w);
                                                        });
}

}  // namespace kitbag::test
