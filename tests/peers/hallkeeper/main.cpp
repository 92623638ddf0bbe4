// hallkeeper: the classroom device-management program's stand-in. It writes
// its arguments, one per line, to $CRESTHALL_HALLKEEPER_RECORD when that is
// set, and shows one window titled "Hallkeeper" until that window is closed
// (a WM_CLOSE, also from another process), until SIGTERM, or, as a safety,
// until CRESTHALL_HALLKEEPER_SECONDS pass (60 by default).

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/proc/signals.h"
#include "standin_window.h"

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    QCoreApplication app(argc, argv);
    if (const char* record = std::getenv("CRESTHALL_HALLKEEPER_RECORD")) {
        std::ofstream out(record, std::ios::app);
        for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    }
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    return crest::peers::RunStandInWindow(app, "HallkeeperWnd", "Hallkeeper",
                                          "CRESTHALL_HALLKEEPER_SECONDS");
}
