/*
 * Set-up folders, the admin program's path and the set-up time limit come from registry values
 * under one key, each with a built-in default. Every function fills in its default first and then
 * lets the registry read replace it. The key is opened anew on each call, so nothing is cached
 * here.
 */
#include "platform/iis/settings.h"

#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/text/winpath.h"

namespace crest::iis {
namespace {

registry::Key OpenSetupKey() {
    registry::Key key;
    // The result is not checked: callers get the key either way and have their defaults in place.
    registry::OpenKey(registry::Root::kLocalMachine, kSetupKey, registry::Access::kRead, &key);
    return key;
}

}  // namespace

SystemFolders LoadSystemFolders() {
    const registry::Key key = OpenSetupKey();
    SystemFolders folders;
    folders.windows = proc::UserDataFolder() + "/Windows";
    registry::ReadNonEmptyString(key, "WindowsFolder", &folders.windows);
    // Built after WindowsFolder is read, so a configured "/w" also moves the default system folder
    // to "/w/system32".
    folders.system = folders.windows + "/system32";
    registry::ReadNonEmptyString(key, "SystemFolder", &folders.system);
    folders.drive_root = proc::UserDataFolder();
    registry::ReadNonEmptyString(key, "DriveRoot", &folders.drive_root);
    return folders;
}

std::string NativeSetupPath(std::string_view windows_path) {
    return text::ToNativePath(windows_path, LoadSystemFolders().drive_root);
}

std::string AdminProgramPath() {
    std::string path = proc::ProgramFolder() + "/iisadmin";
    registry::ReadNonEmptyString(OpenSetupKey(), "AdminProgram", &path);
    return path;
}

std::chrono::milliseconds IisSetupLimit() {
    // Ten minutes.
    std::chrono::milliseconds limit{600000};
    registry::ReadMilliseconds(OpenSetupKey(), "IisSetupLimitMs", &limit);
    return limit;
}

}  // namespace crest::iis
