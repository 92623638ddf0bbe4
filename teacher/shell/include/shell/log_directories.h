#pragma once
// Folder checks of the log set-up; a file-system error is written to the main
// log at ERROR and counts as false.

#include <string>

namespace lectern {

// True when the path exists and is a folder.
bool DirectoryExists(const std::string& path);

// Creates the path with all missing parents; true when a folder was created.
bool CreateDirectories(const std::string& path);

}  // namespace lectern
