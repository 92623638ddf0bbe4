/*
 * Converts payloads both ways: outgoing text to UTF-8, incoming bytes to a string of bounded
 * length.
 */
#include "brokerlink/payload.h"

#include <algorithm>
#include <cstring>

#include "platform/text/codepage.h"

namespace brokerlink {

std::string OutgoingText(const char* payload) {
    std::string text(payload);
    if (crest::text::IsValidUtf8(text)) return text;
    return crest::text::AnsiToUtf8(text);
}

std::string IncomingText(const void* data, std::size_t length) {
    // The clamp comes before the search, so memchr never scans past the limit; without a NUL the
    // clamped length stands.
    length = std::min(length, kMessageBufferSize - 1);
    const char* bytes = static_cast<const char*>(data);
    const void* nul = std::memchr(bytes, '\0', length);
    if (nul != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
    return std::string(bytes, length);
}

}  // namespace brokerlink
