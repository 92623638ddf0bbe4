/*
 * Shows one 800x600 window and runs the Qt loop until the window is destroyed or a timer fires;
 * both paths quit the application, and failure to create the window returns 1 before the loop
 * starts.
 */
#include "standin_window.h"

#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "platform/win/message_window.h"
#include "platform/win/window.h"

namespace crest::peers {

int RunStandInWindow(QCoreApplication& app, const std::string& class_name, const std::string& title,
                     const char* seconds_variable) {
    win::WindowSpec spec = win::WindowSpec::Of(class_name, title);
    spec.visible = true;
    spec.rect = {0, 0, 800, 600};
    win::MessageWindow window(spec, [](win::Message& m) {
        if (m.id == win::kWmDestroy) QCoreApplication::quit();
        return win::DefWindowProc(m);
    });
    if (window.hwnd() == 0) return 1;

    const char* limit = std::getenv(seconds_variable);
    // Text that is not a number reads as 0, which the lower bound below turns into one second.
    const int seconds = limit != nullptr ? std::atoi(limit) : 60;
    QTimer::singleShot(std::max(1, seconds) * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}

}  // namespace crest::peers
