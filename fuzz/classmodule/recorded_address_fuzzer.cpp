// A recording's FTP address as the platform delivers it: any text. Whatever
// it holds, an address that is taken apart gives every field, the fields
// stand where the text puts them, and the local name never leaves the
// folder it is joined to.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "deskpanel/materials/recorded_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = deskpanel::RecordingFileName(text);
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        std::abort();
    const auto at = deskpanel::ParseRecordedAddress(text);
    if (!at) return 0;
    if (at->host.empty() || at->port.empty() || at->user.empty() || at->password.empty())
        std::abort();
    if (at->remote.size() < 2 || at->remote.front() != '/') std::abort();
    if (at->host.find(':') != std::string::npos || at->port.find('/') != std::string::npos ||
        at->remote.find('$') != std::string::npos || at->user.find('$') != std::string::npos)
        std::abort();
    const std::string tail = at->port + at->remote + "$" + at->user + "$" + at->password;
    if (text.size() < tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        std::abort();
    return 0;
}
