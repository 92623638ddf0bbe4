#pragma once
// File names that come from the platform, made safe to use in a local folder.

#include <string>
#include <string_view>

namespace deskpanel {

// The last piece of `name` after any '/' or '\'; empty when that is empty,
// "." or "..".
std::string SafeBaseName(std::string_view name);

// folder + "/" + SafeBaseName(name), when that names a file directly inside
// `folder`; false otherwise.
bool ChildPath(const std::string& folder, std::string_view name, std::string* path);

}  // namespace deskpanel
