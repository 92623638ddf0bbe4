#pragma once
// One QApplication for the test program, and ways to reach the windows that a
// modal call opens while it runs.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/test_driver.h"
#include "platform/ui/window_stack.h"

namespace crest::dialogs::test {

inline void EnsureApp() {
    static int argc = 1;
    static char name[] = "common_dialogs_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

// The topmost shown window of type T titled `title`, or nullptr.
template <class T>
T* FindShown(const std::string& title) {
    for (ui::SkinnedWindow* w : ui::WindowsInZOrder()) {
        auto* t = dynamic_cast<T*>(w);
        if (t != nullptr && t->IsVisible() && t->GetTitle() == title) return t;
    }
    return nullptr;
}

// Runs `fn` on the GUI thread, from inside whatever loop runs then, once a
// shown window of type T titled `title` exists. Gives up when `alive` turns
// false (the test that asked has ended).
template <class T>
void WhenShown(const std::string& title, std::function<void(T&)> fn,
               std::shared_ptr<bool> alive = std::make_shared<bool>(true)) {
    QTimer::singleShot(0, [title, fn, alive] {
        if (!*alive) return;
        if (T* w = FindShown<T>(title))
            fn(*w);
        else
            WhenShown<T>(title, fn, alive);
    });
}

}  // namespace crest::dialogs::test
