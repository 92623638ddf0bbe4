#pragma once
// Where the server set-up stand-in keeps the machine's folders and which
// program applies its administration commands. Settings in the registry
// store, under the product key's "Setup" subkey; missing values give the
// defaults below.

#include <string>

namespace crest::iis {

// HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Setup":
// the settings of the server set-up tools.
inline constexpr const char* kSetupKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Setup";

struct SystemFolders {
    std::string windows;  // "WindowsFolder": default <user data folder>/Windows
    std::string system;   // "SystemFolder": default <windows>/system32
};
SystemFolders LoadSystemFolders();

// "AdminProgram": the program that applies the administration commands;
// default "iisadmin" in the program folder.
std::string AdminProgramPath();

}  // namespace crest::iis
