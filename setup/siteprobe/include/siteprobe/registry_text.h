#pragma once
// Registry reads as the checks make them: a value is read into a 260-byte
// buffer and used as text; it is present when the read succeeds and gives at
// least one byte. Keys are under HKEY_LOCAL_MACHINE.

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace siteprobe {

// Opens an HKLM key for reading; false when it cannot be opened.
bool OpenMachineKey(std::string_view path, crest::registry::Key* key);

// The value as UTF-8 text (up to its first NUL); nullopt when missing, empty
// (no bytes) or larger than the buffer.
std::optional<std::string> ReadValueText(const crest::registry::Key& key, std::string_view name);

}  // namespace siteprobe
