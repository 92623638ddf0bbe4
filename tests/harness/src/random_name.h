#pragma once

#include <string>

namespace crest::harness::detail {

// `prefix` followed by `length` random lower-case letters and digits.
std::string RandomName(const std::string& prefix, int length = 10);

}  // namespace crest::harness::detail
