#pragma once
// Small text helpers of the platform client.

#include <string>

namespace lectern {

// ASCII letters in lower case; other bytes as they are.
std::string LowerAscii(std::string text);

}  // namespace lectern
