#pragma once
// Removing a folder with everything in it.

#include <string>

namespace crest::files {

// Removes the folder with everything in it. Names beginning with '.' are
// skipped (they and so the folder stay); read-only entries go too. Symbolic
// links are removed, never followed, also when the folder itself is one. 1
// when the listing was completed (the folder's removal then attempted), 0
// when the folder cannot be listed.
int RemoveDirectoryTree(const std::string& folder);

}  // namespace crest::files
