#pragma once
// Registrar scripts as data: the keys a component writes under the classes
// root when it registers, each with the rule for its removal, and the texts
// "%NAME%" in key paths and data replaced by the module's values.
//
//   RegistryScript script = {
//       {"AppID", KeyRule::kNoRemove},
//       {"AppID\\{...}", KeyRule::kPlain, {{"", "Inkboard"}}},
//       {"CLSID\\{...}", KeyRule::kForceRemove, {{"", "%DESCRIPTION%"}}},
//   };
//
// Keys are listed parents first. Registration writes them in order; a key
// replaced whole has its old tree deleted first. Unregistration goes in the
// reverse order: a key never removed stays, a key replaced whole goes with
// its tree, a plain key goes when nothing but the script's keys were below
// it (the keys of others keep it).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/classes_root.h"
#include "platform/com/hresult.h"

namespace crest::com {

enum class KeyRule {
    kPlain,        // written; removed at unregistration unless others' keys are below it
    kNoRemove,     // made when missing, never removed
    kForceRemove,  // replaced whole at registration, removed with its tree
};

struct ScriptKey {
    std::string path;
    KeyRule rule = KeyRule::kPlain;
    // (value name, data): "" names the key's default value; texts only.
    std::vector<std::pair<std::string, std::string>> values;
};

using RegistryScript = std::vector<ScriptKey>;
using Replacements = std::map<std::string, std::string>;

// The text with every "%NAME%" of `replacements` replaced ("%%" stays "%").
std::string ApplyReplacements(const std::string& text, const Replacements& replacements);

// Writes the script in the classes of `scope`. On a failed write, what the
// script wrote is removed again (as unregistration removes it) and the
// failure is returned (kRegistryWrite; `error` says which key).
HResult RegisterScript(const RegistryScript& script, const Replacements& replacements,
                       ClassesScope scope, Error* error = nullptr);
// Removes what the script registers, by its rules. kRegistryWrite when a key
// that should go cannot be removed (a read-only store); missing keys are fine.
HResult UnregisterScript(const RegistryScript& script, const Replacements& replacements,
                         ClassesScope scope, Error* error = nullptr);

}  // namespace crest::com
