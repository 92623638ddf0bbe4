#pragma once
// What the blackboard benchmarks share: the offscreen application, and the
// blackboard's full-HD canvas with the real drawing control, in a home and
// registry of its own.

#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/pen_wnd.h"
#include "platform/com/runtime.h"
#include "platform/proc/folders.h"
#include "platform/ui/test_driver.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"

namespace deskpanel::bench {

// The application, made once (offscreen unless a platform was chosen).
inline QApplication& App() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "deskpanel_bench";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline void Settle() { crest::ui::testing::ProcessEvents(); }

// A new folder under /tmp, made once.
inline const std::string& Home() {
    static const std::string home = [] {
        char folder[] = "/tmp/blackboardXXXXXX";
        return std::string(mkdtemp(folder) ? folder : "/tmp");
    }();
    return home;
}

// The blackboard's canvas at 1920 x 1080, made once.
inline PenWnd& Blackboard() {
    static PenWnd* canvas = [] {
        App();
        // Skins and the drawing control from the build's program folder.
        setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        setenv("CRESTHALL_REGISTRY", (Home() + "/registry.db").c_str(), 1);
        crest::win::SetScreenSize({1920, 1080});
        ResetModuleForTesting();
        crest::com::RegisterServer(crest::proc::ProgramFolder() + "/libinkboard.so");
        crest::ui::CreateSpec spec;
        spec.title = "PenWnd";
        spec.options.rect = {0, 0, 1920, 1080};
        spec.options.visible = true;
        spec.options.layered = true;
        const crest::win::Hwnd hwnd = crest::ui::Open<PenWnd>(spec, "eBoard");
        auto* made = crest::ui::FromHandle<PenWnd>(hwnd);
        if (made == nullptr) std::abort();
        return made;
    }();
    return *canvas;
}

}  // namespace deskpanel::bench
