#pragma once
// Where the server set-up stand-in keeps the machine's folders and which
// program applies its administration commands. Settings in the registry
// store, under the product key's "Setup" subkey; missing values give the
// defaults below.

#include <chrono>
#include <string>
#include <string_view>

namespace crest::iis {

// HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Setup":
// the settings of the server set-up tools.
inline constexpr const char* kSetupKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Setup";

struct SystemFolders {
    std::string windows;  // "WindowsFolder": default <user data folder>/Windows
    std::string system;   // "SystemFolder": default <windows>/system32
    // "DriveRoot": where a Windows path's drive letter "X:" lies (X below it);
    // default the user data folder.
    std::string drive_root;
};
SystemFolders LoadSystemFolders();

// A path given in Windows form ("C:\Inetpub\wwwroot", "folder\web.config")
// on this machine: its drive letter under the drive root, '\' as '/'.
std::string NativeSetupPath(std::string_view windows_path);

// "AdminProgram": the program that applies the administration commands;
// default "iisadmin" in the program folder.
std::string AdminProgramPath();

// "IisSetupLimitMs": how long the set-up tools wait for the IIS set-up script
// and for each command of the web extension enabler; default ten minutes.
std::chrono::milliseconds IisSetupLimit();

}  // namespace crest::iis
