// mindaxis: the outside tool's stand-in. Arguments as the palette passes
// them: "<window>  <mode>|1  1  0"; mode 0 shows "Mindaxis工具", mode 1
// "一题多解". The window stays until it is closed (a WM_CLOSE, also from
// another process) or, as a safety, until CRESTHALL_MINDAXIS_SECONDS pass
// (60 by default); then the program ends.

#include <QCoreApplication>
#include <string>

#include "platform/proc/signals.h"
#include "standin_window.h"

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    QCoreApplication app(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "0|1";
    const std::string title = mode.rfind("1|", 0) == 0 ? "一题多解" : "Mindaxis工具";
    return crest::peers::RunStandInWindow(app, "MindaxisWnd", title, "CRESTHALL_MINDAXIS_SECONDS");
}
