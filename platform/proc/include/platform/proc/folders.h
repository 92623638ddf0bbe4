#pragma once
// Where the suite finds its own files and where it writes.

#include <string>

namespace crest::proc {

// The folder of the running executable (no trailing slash); skins, fonts and
// the suite's libraries are found here. $CRESTHALL_PROGRAM_DIR overrides it,
// so tests can point a test program at the build's program folder.
std::string ProgramFolder();

// Where what the design keeps "beside the program" is written (logs, "tmp",
// "Mac.xml", ...): the program folder when it is writable, else
// $XDG_DATA_HOME/cresthall (or ~/.local/share/cresthall), created when missing.
std::string DataFolder();

// The user's data folder of the suite, $XDG_DATA_HOME/cresthall, created when
// missing, whatever the program folder allows.
std::string UserDataFolder();

}  // namespace crest::proc
