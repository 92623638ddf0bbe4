#pragma once
// The shell's "open" of a file or URL: the desktop's opener (xdg-open) is
// started with the target as its one argument, never through a shell.

#include <functional>
#include <string>

namespace crest::proc {

// Opens `target` with the desktop's default program; true when the opener
// was started (what it then does is not waited for). The opener program is
// $CRESTHALL_SHELL_OPENER when set (so tests can see what child processes
// open), else "xdg-open".
bool ShellOpen(const std::string& target, std::string* error = nullptr);

// Replaces the opener inside this process (an empty function restores it).
using ShellOpener = std::function<bool(const std::string& target)>;
void SetShellOpenerForTesting(ShellOpener opener);

}  // namespace crest::proc
