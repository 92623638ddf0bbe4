#include "siteprobe/registry_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text/codepage.h"

namespace siteprobe {

namespace reg = crest::registry;

bool OpenMachineKey(std::string_view path, reg::Key* key) {
    return reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, path, reg::Access::kRead, key));
}

std::optional<std::string> ReadValueText(const reg::Key& key, std::string_view name) {
    char buffer[260] = {};
    std::uint32_t size = sizeof(buffer);
    reg::ValueType type = reg::ValueType::kNone;
    if (!reg::Ok(key.QueryValue(name, &type, buffer, &size)) || size == 0) return std::nullopt;
    if (type == reg::ValueType::kSz || type == reg::ValueType::kExpandSz ||
        type == reg::ValueType::kMultiSz) {
        std::size_t units = 0;
        while (2 * units + 1 < size && (buffer[2 * units] != 0 || buffer[2 * units + 1] != 0))
            ++units;
        return crest::text::Utf16LeToUtf8(std::string_view(buffer, 2 * units));
    }
    return std::string(buffer, strnlen(buffer, size));
}

}  // namespace siteprobe
