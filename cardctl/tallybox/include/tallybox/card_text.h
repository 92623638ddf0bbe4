#pragma once
// The texts the card control hands out: the test id and the wrapped card id.

#include <random>
#include <string>
#include <string_view>

namespace tallybox {

// The stored 29-character text the test id is made from.
inline constexpr std::string_view kTestText = "TALLYBOXTESTCARD0123456789ABC";

// Reverses the text, then puts the characters at odd positions first and
// those at even positions from position length / 2 on.
std::string MakeTestId(std::string_view text);

// The id cut to at most 127 UTF-16 units (never inside a character).
std::string LimitCardId(std::string_view id);

// `count` (limited to 0..10) random decimal digits, the id, and as many
// digits again; an empty text for an empty id.
std::string WrapCardId(const std::string& id, int count, std::mt19937& rng);

}  // namespace tallybox
