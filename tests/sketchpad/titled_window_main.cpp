// A window of another program titled as one of the sketchpad's pop-ups, as
// the teacher program's class module has them. It ends when it is closed.

#include <QCoreApplication>

#include "standin_window.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* title = argc > 1 ? argv[1] : "NormalClearWnd";
    return crest::peers::RunStandInWindow(app, title, title, "QUILLPAD_HELPER_SECONDS");
}
