#pragma once
// One QApplication for the test program, and ways to reach the windows that a
// modal call opens while it runs.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace lectern::test {

inline void EnsureApp() {
    static int argc = 1;
    static char name[] = "teacher_shell_windows_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
}

// The topmost shown skinned window titled `title`, or nullptr.
inline crest::ui::SkinnedWindow* FindShown(const std::string& title) {
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
        if (w->IsVisible() && w->GetTitle() == title) return w;
    return nullptr;
}

// Runs `fn` on the GUI thread, inside whatever loop runs then, once a shown
// window titled `title` exists. Gives up when `alive` turns false (the test
// that asked has ended).
inline void WhenShown(const std::string& title, std::function<void(crest::ui::SkinnedWindow&)> fn,
                      std::shared_ptr<bool> alive = std::make_shared<bool>(true)) {
    QTimer::singleShot(0, [title, fn, alive] {
        if (!*alive) return;
        if (crest::ui::SkinnedWindow* w = FindShown(title))
            fn(*w);
        else
            WhenShown(title, fn, alive);
    });
}

}  // namespace lectern::test
