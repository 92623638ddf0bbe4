/*
 * Maps a class registry scope to a root and path, and reads class keys with the current user's
 * entries ahead of the shared ones.
 */
#include "platform/com/classes_root.h"

namespace crest::com {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;
using crest::registry::Root;
using crest::registry::Status;

// For the user scope "CLSID" becomes "Software\Classes\CLSID"; an empty subkey gets no trailing
// backslash.
ClassesPath ClassesKeyPath(ClassesScope scope, const std::string& subkey) {
    if (scope == ClassesScope::kUser)
        return {Root::kCurrentUser,
                subkey.empty() ? "Software\\Classes" : "Software\\Classes\\" + subkey};
    return {Root::kClassesRoot, subkey};
}

Status OpenMergedClassesKey(const std::string& subkey, Key* out) {
    const ClassesPath user = ClassesKeyPath(ClassesScope::kUser, subkey);
    // The choice is made per key, not per value: once the user's key opens, a value missing from
    // it is not sought under the classes root.
    if (Ok(crest::registry::OpenKey(user.root, user.path, Access::kRead, out)))
        return Status::kSuccess;
    return crest::registry::OpenKey(Root::kClassesRoot, subkey, Access::kRead, out);
}

std::string ReadMergedDefault(const std::string& subkey) {
    Key key;
    if (!Ok(OpenMergedClassesKey(subkey, &key))) return {};
    std::string text;
    if (!Ok(key.GetString("", &text))) return {};
    return text;
}

}  // namespace crest::com
