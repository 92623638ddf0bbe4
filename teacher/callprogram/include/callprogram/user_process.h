#pragma once
// Starting a program or opening a document for the user, and counting
// running programs by name.

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace lectern {

// What StartUserProcess gives: above 32 on success, as the shell does.
inline constexpr int kStartUserProcessOk = 42;
inline constexpr int kStartUserProcessNotFound = 2;
inline constexpr int kStartUserProcessDenied = 5;     // the program could not be started
inline constexpr int kStartUserProcessNoOpener = 31;  // no program opens the document

// Starts `path`: an executable file runs directly with `arguments` as its
// argument vector (no command text, no shell); any other file or folder is
// opened by the desktop's opener, which gets the path alone. With
// `hide_window` and a started program, the window is hidden until the
// program ends; meanwhile a local event loop keeps serving posts and timers.
// Logs the path and arguments (each text of `secrets` masked) and the result.
int StartUserProcess(const std::string& path, const std::vector<std::string>& arguments,
                     crest::win::Hwnd hide_window = 0,
                     const std::vector<std::string>& secrets = {});

// True for a regular file the user may run (not a document or a folder).
bool IsProgramFile(const std::string& path);

// The number of the user's running processes of that executable name (case
// and ".exe" ignored).
int GetProcessCountByName(const std::string& name);

}  // namespace lectern
