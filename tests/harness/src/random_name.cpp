/*
 * Appends random characters to a prefix, with one generator per thread so that no lock is needed.
 */
#include "random_name.h"

#include <random>

namespace crest::harness::detail {

std::string RandomName(const std::string& prefix, int length) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 rng(std::random_device{}());
    // sizeof counts the closing NUL, so 37 - 2 = 35 is the last index, the '9'.
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string out = prefix;
    for (int i = 0; i < length; ++i) out += kChars[pick(rng)];
    return out;
}

}  // namespace crest::harness::detail
