#pragma once
// The local file name of a package named by the server.

#include <optional>
#include <string>
#include <string_view>

namespace patchpull {

// The name's last piece (after its last '/' or '\'), which is all that goes
// into the agent's "tmp" folder. nullopt when a piece is "..", the last piece
// is empty or ".", or the name holds a NUL or a line break: such a name could
// reach outside the folder or is no file name.
std::optional<std::string> LocalPackageName(std::string_view name);

}  // namespace patchpull
