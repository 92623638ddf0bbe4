#pragma once
// Where class registrations live: the machine's classes (HKCR, which is
// HKLM\SOFTWARE\Classes in the registry store) or the current user's
// (HKCU\Software\Classes). Lookups see both merged as HKEY_CLASSES_ROOT
// shows them: a key the user's classes hold is read from there, any other
// from the machine's.

#include <string>

#include "platform/registry/registry.h"

namespace crest::com {

enum class ClassesScope { kMachine, kUser };

// The registry root and path of `subkey` (a path below the classes root,
// "CLSID\\{...}") in the classes of `scope`.
struct ClassesPath {
    crest::registry::Root root;
    std::string path;
};
ClassesPath ClassesKeyPath(ClassesScope scope, const std::string& subkey);

// Opens `subkey` for reading in the merged view: the user's classes first,
// then the machine's. kFileNotFound when neither holds it.
crest::registry::Status OpenMergedClassesKey(const std::string& subkey, crest::registry::Key* out);

// The default value of `subkey` in the merged view; "" when missing.
std::string ReadMergedDefault(const std::string& subkey);

}  // namespace crest::com
