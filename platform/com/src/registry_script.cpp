/*
 * Writes a list of registry keys under the classes root and takes it out again. Registration walks
 * the script front to back, one WriteKey for each entry, and the first failure undoes the work by
 * running the removal over the whole script. Removal walks back to front, so a script must list
 * parents before their children for the children to go first. Both expand %NAME% placeholders in a
 * path before ClassesKeyPath turns it into a root and path for the scope.
 */
#include "platform/com/registry_script.h"

namespace crest::com {
namespace {

using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;
using crest::registry::Status;

void SetError(Error* error, std::string text) {
    if (error != nullptr) *error = Error{HResult::kRegistryWrite, std::move(text)};
}

// A key that cannot be opened counts as having no subkeys, so removal goes on to DeleteKey, where
// a missing key is accepted.
bool HasSubkeys(const ClassesPath& at) {
    Key key;
    if (!Ok(crest::registry::OpenKey(at.root, at.path, Access::kRead, &key))) return false;
    std::string name;
    return Ok(key.EnumKey(0, &name));
}

// Writes one key with its values; false with the reason.
bool WriteKey(const ScriptKey& entry, const Replacements& replacements, ClassesScope scope,
              std::string* why) {
    const ClassesPath at = ClassesKeyPath(scope, ApplyReplacements(entry.path, replacements));
    if (entry.rule == KeyRule::kForceRemove) {
        // Clears what an earlier registration left under the key. The results are ignored because
        // the key need not exist yet.
        crest::registry::DeleteTree(at.root, at.path);
        crest::registry::DeleteKey(at.root, at.path);
    }
    Key key;
    Status status = crest::registry::CreateKey(at.root, at.path, Access::kAll, &key);
    for (const auto& [name, data] : entry.values) {
        // Tested before each value, so a failed CreateKey writes none and the first error is the
        // one reported.
        if (!Ok(status)) break;
        status = key.SetString(ApplyReplacements(name, replacements),
                               ApplyReplacements(data, replacements));
    }
    if (!Ok(status)) *why = at.path + ": " + crest::registry::StatusText(status);
    return Ok(status);
}

}  // namespace

// One pass from left to right. With X set to 1, "a%X%b%%" becomes "a1b%": the doubled sign has an
// empty name and yields one percent sign. An unknown name stays with its signs, a lone sign is
// copied as it is, and inserted text is not scanned again.
std::string ApplyReplacements(const std::string& text, const Replacements& replacements) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = text.find('%', i);
        if (start == std::string::npos) break;
        const std::size_t end = text.find('%', start + 1);
        if (end == std::string::npos) break;
        out.append(text, i, start - i);
        const std::string name = text.substr(start + 1, end - start - 1);
        const auto it = replacements.find(name);
        if (name.empty())
            out += '%';
        else if (it != replacements.end())
            out += it->second;
        else
            out.append(text, start, end - start + 1);
        i = end + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

HResult RegisterScript(const RegistryScript& script, const Replacements& replacements,
                       ClassesScope scope, Error* error) {
    for (const ScriptKey& entry : script) {
        std::string why;
        if (WriteKey(entry, replacements, scope, &why)) continue;
        // The rollback also covers entries not yet written, since removal accepts missing keys.
        // Its result is dropped so that the caller gets the reason registration failed.
        UnregisterScript(script, replacements, scope);
        SetError(error, "registration failed at " + why);
        return HResult::kRegistryWrite;
    }
    return HResult::kOk;
}

HResult UnregisterScript(const RegistryScript& script, const Replacements& replacements,
                         ClassesScope scope, Error* error) {
    HResult result = HResult::kOk;
    for (auto it = script.rbegin(); it != script.rend(); ++it) {
        if (it->rule == KeyRule::kNoRemove) continue;
        const ClassesPath at = ClassesKeyPath(scope, ApplyReplacements(it->path, replacements));
        if (it->rule == KeyRule::kForceRemove) crest::registry::DeleteTree(at.root, at.path);
        // A plain key that still holds others' keys stays.
        if (HasSubkeys(at)) continue;
        const Status status = crest::registry::DeleteKey(at.root, at.path);
        // A failure does not stop the loop, so the remaining keys are still tried; `error` ends up
        // with the last one.
        if (!Ok(status) && status != Status::kFileNotFound) {
            SetError(error,
                     "cannot remove " + at.path + ": " + crest::registry::StatusText(status));
            result = HResult::kRegistryWrite;
        }
    }
    return result;
}

}  // namespace crest::com
