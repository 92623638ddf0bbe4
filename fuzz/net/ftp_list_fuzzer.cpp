// Lines of an FTP folder listing, as a server sends them: every line either
// gives one entry with a plain name or is skipped, and nothing throws.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/ftp_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        crest::net::FtpEntry entry;
        if (crest::net::ParseFtpListLine(text.substr(start, end - start), entry)) {
            if (entry.name.empty() || entry.name == "." || entry.name == "..") std::abort();
        }
        start = end + 1;
    }
    return 0;
}
