#pragma once

#include <cstddef>
#include <string>

namespace brokerlink {

// Incoming payloads are read into a buffer of this size; the text is what
// stands before the first NUL, and never more than the buffer less its NUL.
inline constexpr std::size_t kMessageBufferSize = 100000;

// The text to send: UTF-8 as it stands; anything else is taken as text in
// the ANSI code page and converted.
std::string OutgoingText(const char* payload);

// The text handed to the callbacks for a received payload.
std::string IncomingText(const void* data, std::size_t length);

}  // namespace brokerlink
