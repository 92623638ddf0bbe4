#pragma once
// Salted, slow password hashes (scrypt), as the account store keeps them.
// Private to crest_iis.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace crest::iis::detail {

// "scrypt$<log2 N>$<r>$<p>$<salt hex>$<hash hex>"; nullopt when the hash
// cannot be computed.
std::optional<std::string> HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, std::string_view stored);

// Lower-case hexadecimal digits of the bytes.
std::string Hex(const unsigned char* data, std::size_t size);

}  // namespace crest::iis::detail
