#pragma once
// A read-only window probe for tests that drive the program from outside
// (on a real X screen, through the pointer and keys): it tells where the
// program's windows and controls are on the screen. It injects no input and
// changes nothing.
//
// Off unless $CRESTHALL_UI_PROBE names a Unix socket path inside a folder
// that only this user can enter (owned by the user, mode 0700). The socket
// answers connections of the same user only, one request a line (UTF-8,
// fields separated by tabs):
//
//   windows
//       one line per shown window, the top first, then "end":
//       "window\t<x> <y> <width> <height>\t<X window id>\t<topmost 0|1>\t<title>"
//   control\t<window title>\t<control name>[\t<control text>]
//       "control\t<x> <y> <width> <height>\t<shown 0|1>", screen coordinates,
//       of the first control of that name (any name when empty; with that
//       text when one is given) in the window of that title (the top shown
//       one first); "none" when there is no such window or control.
//
// Anything else answers "error\t<why>".

#include <string>

namespace crest::ui {

inline constexpr const char* kUiProbeVariable = "CRESTHALL_UI_PROBE";

// Starts the probe when the variable is set; call on the GUI thread once the
// application exists. The probe ends with the application. False (and a log
// line saying why) when the variable is set and the probe could not start;
// true otherwise.
bool StartUiProbeFromEnvironment();

// The answer to one request line (without its newline), as the socket gives
// it. GUI thread only.
std::string AnswerUiProbe(const std::string& request);

}  // namespace crest::ui
