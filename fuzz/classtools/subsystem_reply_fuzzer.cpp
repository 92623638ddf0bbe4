// The platform's sub-system answer as the answer upload reads it: any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kitbag/answer_upload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto servers = kitbag::ParseSubSystemReply(xml);
    // A list that was read names its services by an "ArrayOfString" root.
    if (servers && xml.find("ArrayOfString") == std::string_view::npos) std::abort();
    return 0;
}
