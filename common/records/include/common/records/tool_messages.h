#pragma once
// The message numbers between the subject tools and the teacher program.

#include <cstdint>

namespace crest {

using MessageNumber = std::uint32_t;

// Thread message to the teacher program's message thread; the payload is a
// MsgSendData.
inline constexpr MessageNumber WM_MSG_SEND = 2069;
// Teacher program -> a tool window found by its title; the payload is a text
// (or a record for the teacher program's own tool windows).
inline constexpr MessageNumber WM_TOOL_WND_MSG = 2070;
// Tool window or hub -> the teacher program's main window; the payload is a
// "T|" command text.
inline constexpr MessageNumber WM_HOST_COMMAND_MSG = 2071;

}  // namespace crest
