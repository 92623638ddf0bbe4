#pragma once
// Turns the host window handle of Mrc_Init into the receiver's HostWindow.
// This one file is where the library meets the window layer.

#include <memory>

#include "screencast/host_window.h"

namespace crest::cast {

// Null for a null handle.
std::unique_ptr<HostWindow> BindHostWindow(void* host_window);

}  // namespace crest::cast
