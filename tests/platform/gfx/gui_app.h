#pragma once
// One QGuiApplication for the test program (fonts and painting need it).

#include <QGuiApplication>

namespace crest::gfx::test {

inline void EnsureGuiApp() {
    static int argc = 1;
    static char name[] = "platform_gfx_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app =
        QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

}  // namespace crest::gfx::test
