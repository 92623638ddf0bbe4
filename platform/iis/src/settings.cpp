#include "platform/iis/settings.h"

#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace crest::iis {
namespace {

registry::Key OpenSetupKey() {
    registry::Key key;
    registry::OpenKey(registry::Root::kLocalMachine, kSetupKey, registry::Access::kRead, &key);
    return key;
}

}  // namespace

SystemFolders LoadSystemFolders() {
    const registry::Key key = OpenSetupKey();
    SystemFolders folders;
    folders.windows = proc::UserDataFolder() + "/Windows";
    registry::ReadNonEmptyString(key, "WindowsFolder", &folders.windows);
    folders.system = folders.windows + "/system32";
    registry::ReadNonEmptyString(key, "SystemFolder", &folders.system);
    return folders;
}

std::string AdminProgramPath() {
    std::string path = proc::ProgramFolder() + "/iisadmin";
    registry::ReadNonEmptyString(OpenSetupKey(), "AdminProgram", &path);
    return path;
}

}  // namespace crest::iis
