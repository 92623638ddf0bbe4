#pragma once

// Bytes from their hexadecimal text ("42ff" gives 'B', 0xFF), header-only so
// the peers' records and the tests' fixtures read alike. A trailing odd digit
// is ignored.

#include <string>
#include <string_view>

namespace crest::harness {

inline std::string FromHex(std::string_view hex) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(digit(hex[i]) << 4 | digit(hex[i + 1]));
    return out;
}

}  // namespace crest::harness
