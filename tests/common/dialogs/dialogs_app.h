#pragma once
// One QApplication for the test program, and ways to reach the windows that a
// modal call opens while it runs.

#include <functional>
#include <memory>
#include <string>

#include "harness/ui_test.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"

namespace crest::dialogs::test {

inline void EnsureApp() { crest::harness::UiApplication(); }

// The shared UI fixture's helpers (tests/harness/ui_test.h): the top shown
// window of type T titled `title`, and a step run once one is shown (within
// the fixture's deadline, dropped when the test ends or `alive` turns false).
using crest::harness::FindShown;
template <class T>
void WhenShown(const std::string& title, std::function<void(T&)> fn,
               std::shared_ptr<bool> alive = nullptr) {
    crest::harness::WhenShown<T>(title, [fn, alive](T& w) {
        if (!alive || *alive) fn(w);
    });
}

}  // namespace crest::dialogs::test
