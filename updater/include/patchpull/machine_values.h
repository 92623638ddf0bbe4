#pragma once
// The values the agent reads from under the product key's "WebService" key.

#include <string>

namespace patchpull {

// Reads a text value under HKLM `key`. Like the 260-byte read it stands in
// for, a value longer than 129 UTF-16 units, a missing key or a missing value
// is a failure: false, and *out is left empty. Tried a second time when the
// first read fails.
bool ReadMachineString(const char* key, const char* name, std::string* out);

// WebServiceIP and AutoUpdateFileVersion (empty when unreadable).
std::string ReadServerAddress();
std::string ReadInstalledVersion();

}  // namespace patchpull
