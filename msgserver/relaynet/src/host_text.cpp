/*
 * Converts text between the host's UTF-8 and the ANSI encoding of the wire; pure ASCII is the same
 * in both and is copied unchanged.
 */
#include "relaynet/host_text.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace relaynet {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string HostToWire(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : crest::text::Utf8ToAnsi(utf8);
}

std::string WireToHost(std::string_view ansi) {
    return IsAscii(ansi) ? std::string(ansi) : crest::text::AnsiToUtf8(ansi);
}

}  // namespace relaynet
