#pragma once
// Where the suite finds its own files and where it writes.

#include <string>

namespace crest::proc {

// The folder of the running executable (no trailing slash); skins, fonts and
// the suite's libraries are found here. $CRESTHALL_PROGRAM_DIR overrides it,
// so tests can point a test program at the build's program folder.
std::string ProgramFolder();

// Where what the design keeps "beside the program" is written (logs, "tmp",
// "Mac.xml", ...): the program folder when it is writable and ours alone
// (owned by us, writable by nobody else), else UserDataFolder(). A run with a
// home of its own ($CRESTHALL_TEST_HOME set: the tests, the run command's
// demo) always writes to UserDataFolder(), never into the build's folder.
std::string DataFolder(std::string* error = nullptr);

// The user's data folder of the suite, $XDG_DATA_HOME/cresthall (or
// ~/.local/share/cresthall), created 0700 when missing, whatever the program
// folder allows. Empty, with the reason in *error and on standard error, when
// neither variable is set or the folder is a link, another user's, or
// writable by others: there is no shared fallback.
std::string UserDataFolder(std::string* error = nullptr);

}  // namespace crest::proc
