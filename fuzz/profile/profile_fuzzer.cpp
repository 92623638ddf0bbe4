// The profile-file reader on any bytes: parsing, look-ups and the cut to a
// caller's limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/text/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const crest::text::ProfileFile file = crest::text::ProfileFile::Parse(bytes);
    for (const auto& section : file.sections()) {
        const auto* found = file.FindSection(section.name);
        if (found == nullptr) std::abort();
        // A later section of the same name is never read, as on Windows.
        const bool first = found == &section;
        for (const auto& entry : section.entries) {
            if (first && !file.Get(section.name, entry.key)) std::abort();
            const std::size_t limit = entry.value.size() % 7;
            const std::string cut = crest::text::CutToUtf16Units(entry.value, limit);
            if (cut.size() > entry.value.size() || entry.value.compare(0, cut.size(), cut) != 0)
                std::abort();
            if (crest::text::IsValidUtf8(entry.value) && crest::text::Utf16Length(cut) > limit)
                std::abort();
        }
    }
    return 0;
}
