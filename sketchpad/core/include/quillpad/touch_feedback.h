#pragma once
// The touch feedback switch: libtapconf.so, loaded from the program folder
// for each window the sketchpad makes.

#include <string>

#include "platform/win/types.h"

namespace quillpad {

inline constexpr const char* kTapconfLibrary = "libtapconf.so";

// The folder of the running program with a trailing '/': inside the
// sketchpad library it is the host program's folder, not the library's.
std::string GetModuleDir();

// Loads libtapconf.so from the program folder, calls its Set for `window`
// and frees the library again. A missing library or export is skipped
// without a message, and Set's result is not read. True when Set was called.
bool ApplyTouchFeedbackOff(crest::win::Hwnd window);

}  // namespace quillpad
