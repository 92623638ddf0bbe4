// mindaxis: the outside tool's stand-in. Arguments as the palette passes
// them: "<window>  <mode>|1  1  0"; mode 0 shows "Mindaxis工具", mode 1
// "一题多解". The window stays until it is closed (a WM_CLOSE, also from
// another process) or, as a safety, until CRESTHALL_MINDAXIS_SECONDS pass
// (60 by default); then the program ends.

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/win/message_window.h"
#include "platform/win/window.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "0|1";
    const std::string title = mode.rfind("1|", 0) == 0 ? "一题多解" : "Mindaxis工具";

    crest::win::WindowSpec spec = crest::win::WindowSpec::Of("MindaxisWnd", title);
    spec.visible = true;
    spec.rect = {0, 0, 800, 600};
    crest::win::MessageWindow window(spec, [](crest::win::Message& m) {
        if (m.id == crest::win::kWmDestroy) QCoreApplication::quit();
        return crest::win::DefWindowProc(m);
    });
    if (window.hwnd() == 0) return 1;

    const char* limit = std::getenv("CRESTHALL_MINDAXIS_SECONDS");
    const int seconds = limit != nullptr ? std::atoi(limit) : 60;
    QTimer::singleShot(std::max(1, seconds) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
