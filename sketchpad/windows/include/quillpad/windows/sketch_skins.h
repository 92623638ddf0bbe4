#pragma once
// Where the sketchpad's windows read their skins.

namespace quillpad {

// The skins' folder below the program's skin folder.
inline constexpr const char* kSkinFolder = "quillpad";

}  // namespace quillpad
