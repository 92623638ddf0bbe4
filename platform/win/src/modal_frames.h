#pragma once
// What DestroyWindow needs from the modal loops.

#include "platform/win/types.h"

namespace crest::win::detail {

// Ends the calling thread's modal loops of a window that is being destroyed.
void EndModalOnDestroy(Hwnd hwnd);

}  // namespace crest::win::detail
