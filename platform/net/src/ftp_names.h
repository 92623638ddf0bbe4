#pragma once
// Remote names between the API (UTF-8) and the wire (the server's encoding),
// without loss: a wire byte that does not decode, a backslash (a separator in
// API paths) and the bytes of a character that itself lies in the escape
// range come out as the private-use character U+F700 + byte, and go back to
// the wire as that byte. So every name a listing gives is valid UTF-8 and
// names the same remote file when handed back in.

#include <optional>
#include <string>
#include <string_view>

namespace crest::net {

// True for the wire encodings that need no conversion ("UTF-8", empty).
bool IsUtf8Encoding(const std::string& encoding);

// A wire name as valid UTF-8.
std::string NameFromWire(std::string_view wire, const std::string& encoding);

// An API name (one path piece) in the wire encoding; nullopt when it cannot be
// represented there, or an escape stands for NUL, CR, LF or '/'.
std::optional<std::string> NameToWire(std::string_view name, const std::string& encoding);

}  // namespace crest::net
