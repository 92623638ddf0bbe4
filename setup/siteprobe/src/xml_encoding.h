#pragma once
// The encodings of the XML files: how a file's bytes become the document's
// UTF-8 text and back again.

#include <string>
#include <string_view>

namespace siteprobe::xml {

struct Decoded {
    std::string text;      // UTF-8 (bytes kept as read where no conversion applies)
    std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE", a declared name, or "" (ANSI)
    bool bom = false;      // the file began with a byte-order mark
    bool raw = false;      // an encoding that the converter does not know: bytes kept
    std::string notes;     // "endian swap ", "(3 nulls removed) ", ...
};

// The encoding a document declares in its head: the XML declaration's
// "encoding", or an HTML "meta" Content-Type's "charset"; "" when none.
std::string DeclaredEncoding(std::string_view head);

Decoded Decode(std::string_view bytes);

// The text in `encoding`; a character that it cannot hold becomes a numeric
// character reference. `raw` keeps the bytes as they are.
std::string Encode(std::string_view utf8, const std::string& encoding, bool raw);

}  // namespace siteprobe::xml
