#pragma once
// The coding of the user service's values and the shape of its replies.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gatepass {

// encodeURIComponent of a UTF-8 text: every byte but ASCII letters, digits and
// - _ . ! ~ * ' ( ) as "%XX" (upper-case hex). nullopt for text that is not
// valid UTF-8 (the stand-in for an unpaired surrogate).
std::optional<std::string> EncodeComponent(std::string_view utf8);

// decodeURIComponent: "%XX" (either case) is a byte, byte runs must form valid
// UTF-8, other characters stay. nullopt on a malformed escape or bad UTF-8.
std::optional<std::string> DecodeComponent(std::string_view text);

// ASCII letters in lower case, every other byte as it stands.
std::string LowerAscii(std::string_view text);

struct ServiceReply {
    char status = '\0';
    std::string payload;
};

// Reads "{...status},{payload}": lower-cases the whole reply, splits it at
// "},{", takes the last character of the first piece as the status and the
// second piece without its closing character as the payload. nullopt for an
// empty reply or one without a second piece.
std::optional<ServiceReply> ParseServiceReply(std::string_view reply);

// The program's way of cutting texts: every piece between separators, empty
// pieces kept; an empty text gives no pieces.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

}  // namespace gatepass
