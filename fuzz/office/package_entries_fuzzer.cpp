// Feeds outside bytes to the package repair's reader of local headers. Each
// entry it calls whole lies inside the bytes, after its header, and the
// entries follow each other without overlapping.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/office/package_repair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of just the input's length, so a read past its end is seen.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int dropped = -1;
    const auto entries = crest::office::FindWholeEntries(bytes, &dropped);
    if (dropped < 0) std::abort();
    std::size_t after = 0;
    for (const crest::office::PackageEntry& entry : entries) {
        if (entry.name.empty() || entry.data < after + 30 + entry.name.size()) std::abort();
        if (entry.data > bytes.size() || entry.size > bytes.size() - entry.data) std::abort();
        if (entry.method != 0 && entry.method != 8) std::abort();
        after = entry.data + entry.size;
    }
    return 0;
}
