#pragma once
// Where Kitbag's windows read their skins: the "skin" folder of the running
// program (not of the library), set up by every window export.

#include <string>

namespace kitbag {

// Points Kitbag's windows at the program folder's "skin" folder.
void SetupSkin();
// The skin folder in use ("<program folder>/skin" until set otherwise).
std::string SkinFolder();
void SetSkinFolderForTesting(const std::string& folder);

}  // namespace kitbag
