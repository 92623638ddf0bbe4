#pragma once

#include <string>
#include <vector>

namespace crest::harness {

// Makes `folder` a program folder of one run: every entry of the build's
// program folder `build_folder` is linked there, and the programs named in
// `copied` are copies. The teacher program ends leftover helpers of its own
// folder by their resolved path (its publishers); run from such a folder it
// meets only the helpers it started itself, never those that other tests
// start from the build at the same time. False, with the reason in *error,
// when the folder cannot be made.
bool MakeProgramFolder(const std::string& build_folder, const std::string& folder,
                       const std::vector<std::string>& copied, std::string* error);

}  // namespace crest::harness
