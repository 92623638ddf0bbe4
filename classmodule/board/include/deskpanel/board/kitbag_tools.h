#pragma once
// The tool palette and the screenshot tool of libkitbag.so, bound by name at
// each use from the program folder, and the texts the pen windows send the
// host main window.

#include <optional>
#include <string>

#include "platform/win/types.h"

namespace deskpanel {

inline constexpr const char* kKitbagLibrary = "libkitbag.so";
inline constexpr std::size_t kKitbagTextBytes = 260;

// Calls `routine` ("KB_OpenKitbag" or "KB_OpenScreenshots") with `window`
// and a 260-byte buffer holding `boardFolder`, and returns the text it left
// there. nullopt, logged, when the folder's text with its terminator does
// not fit the buffer (a cut text would name another folder), or when the
// library or the routine is missing.
std::optional<std::string> RunKitbag(const char* routine, crest::win::Hwnd window,
                                     const std::string& boardFolder);

// What the palette left means a picture: neither empty nor its input.
bool IsKitbagPicture(const std::optional<std::string>& result, const std::string& boardFolder);

// Posts `text` as WM_HOST_COMMAND_MSG to the host main window of this
// process: "CorvelBrightdesk" when it exists, else "Aulora". False when
// neither is there.
bool PostHostText(std::string text);

}  // namespace deskpanel
