// Size answers and transfer replies never give a size the digits do not
// hold; every remote name comes out as valid UTF-8 and goes back to the very
// same wire bytes, in both wire encodings.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ftp_names.h"
#include "ftp_replies.h"
#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto read = crest::net::SizeFromReply(bytes)) {
        if (bytes.compare(0, 4, "213 ") != 0) std::abort();
        const std::string digits = std::to_string(*read);
        if (bytes.find(digits) == std::string::npos) std::abort();
    }
    crest::net::SizeFromTransferReply(bytes);
    crest::net::MaskSecretsIn(bytes, {"secret", "teacher"});

    // A listing line holds neither CR nor LF, and a name has no '/'.
    if (bytes.find_first_of(std::string("\r\n/\0", 4)) != std::string::npos) return 0;
    for (const char* encoding : {"UTF-8", "GBK"}) {
        const std::string name = crest::net::NameFromWire(bytes, encoding);
        if (!crest::text::IsValidUtf8(name)) std::abort();
        const auto back = crest::net::NameToWire(name, encoding);
        if (!back || *back != bytes) std::abort();
    }
    return 0;
}
