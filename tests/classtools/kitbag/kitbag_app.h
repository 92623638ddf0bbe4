#pragma once
// One QApplication per test program, and ways to reach the windows that a
// modal call opens while it runs.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"

namespace kitbag::test {

inline void EnsureApp() {
    static int argc = 1;
    static char name[] = "kitbag_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr) return;
    // The help window's browser engine shares OpenGL contexts with the GUI.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    new QApplication(argc, argv);
}

// The top shown window titled `title`, or nullptr.
inline crest::ui::SkinnedWindow* FindShown(const std::string& title) {
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
        if (w->IsVisible() && w->GetTitle() == title) return w;
    return nullptr;
}

// Runs `fn` on the GUI thread, inside whatever loop runs then, once a shown
// window titled `title` exists; gives up when `alive` turns false.
inline void WhenShown(const std::string& title, std::function<void(crest::ui::SkinnedWindow&)> fn,
                      std::shared_ptr<bool> alive) {
    QTimer::singleShot(0, [title, fn, alive] {
        if (!*alive) return;
        if (crest::ui::SkinnedWindow* w = FindShown(title))
            fn(*w);
        else
            WhenShown(title, fn, alive);
    });
}

}  // namespace kitbag::test
