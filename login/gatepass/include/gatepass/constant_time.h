#pragma once
// Comparison of secrets whose time does not tell how much of them matched.

#include <string_view>

namespace gatepass {

// True when both texts hold the same bytes. Both are hashed (SHA-256) and
// the hashes compared without an early exit, so the time tells neither
// where the texts differ nor how long the stored one is.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace gatepass
