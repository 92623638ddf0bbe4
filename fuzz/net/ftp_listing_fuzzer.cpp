// A folder listing as a server sends it, read as a LIST answer and as a
// name-only answer; the first byte picks the server's encoding (UTF-8 or
// GBK). Every name that comes out is plain, well-formed UTF-8 and names the
// same remote file when handed back in.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ftp_names.h"
#include "platform/net/ftp_client.h"
#include "platform/text/codepage.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The name goes back to the wire and comes from it unchanged.
void CheckName(const std::string& name, const std::string& encoding) {
    Check(!name.empty() && name != "." && name != "..");
    Check(crest::text::IsValidUtf8(name));
    const auto wire = crest::net::NameToWire(name, encoding);
    Check(wire.has_value() && crest::net::NameFromWire(*wire, encoding) == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string encoding = data[0] % 2 == 0 ? "UTF-8" : "GBK";
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;

    const auto entries = crest::net::ParseFtpListing(text, encoding);
    Check(entries.size() <= lines);
    for (const crest::net::FtpEntry& entry : entries) CheckName(entry.name, encoding);

    const auto names = crest::net::ParseFtpNameListing(text, encoding);
    Check(names.size() <= lines);
    for (const std::string& name : names) {
        CheckName(name, encoding);
        Check(name.find('/') == std::string::npos);
    }

    // Any wire name comes back from the API side as the same bytes.
    const auto wire = crest::net::NameToWire(crest::net::NameFromWire(text, encoding), encoding);
    Check(wire.has_value() && *wire == text);
    return 0;
}
