#pragma once
// The one GUI-thread check of the window layer.
//
// Widgets and controls live on the GUI thread (the QApplication's). Creating
// a window anywhere else always fails. Control setters check in debug
// builds: a setter called from a worker is a race with the paint, and the
// check stops the program where it happens, not at a later crash.

namespace crest::ui {

// True on the QApplication's thread (false when there is no QApplication).
bool IsGuiThread();

enum class GuiThreadCheck {
    kOff,    // setters do not check (release builds)
    kAbort,  // a setter off the GUI thread logs and aborts (debug builds)
    kLog,    // it logs and counts (tests of the check itself)
};
void SetGuiThreadCheck(GuiThreadCheck mode);
GuiThreadCheck GetGuiThreadCheck();
// How many calls the check caught in kLog mode.
int GuiThreadViolations();

// Called by every control setter: `what` names the call for the log.
void CheckGuiThread(const char* what);

}  // namespace crest::ui
