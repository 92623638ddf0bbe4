#pragma once
// The sketchpad's windows find each other by title, in this process only:
// the window layer's lookups go on to other processes, and other programs
// of the suite have windows of the same titles.

#include <string_view>

#include "platform/win/types.h"

namespace quillpad {

// The newest window of this process titled `title`; 0 when there is none.
crest::win::Hwnd FindOwnWindow(std::string_view title);

}  // namespace quillpad
