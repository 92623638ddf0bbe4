#pragma once
// The one window of an outside program's stand-in: shown with its class and
// title until it is closed (a WM_CLOSE, also from another process) or, as a
// safety, until the seconds in the environment variable `seconds_variable`
// pass (60 when it is not set); then the program ends.

#include <QCoreApplication>
#include <string>

namespace crest::peers {

// Runs the window and the application's loop; the program's exit code.
int RunStandInWindow(QCoreApplication& app, const std::string& class_name, const std::string& title,
                     const char* seconds_variable);

}  // namespace crest::peers
