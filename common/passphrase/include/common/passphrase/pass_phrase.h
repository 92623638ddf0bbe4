#pragma once
// The login pass phrase is stored in a protected form, never as it was
// typed: a salted, slow hash (PBKDF2-HMAC-SHA256) tagged so it is
// recognised:
//
//   "pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>"
//
// A stored value without the tag (one set by hand) is compared as it stands,
// in constant time, so it keeps working until the settings window writes
// the protected form.

#include <string>
#include <string_view>

namespace crest::passphrase {

inline constexpr std::string_view kProtectedTag = "pbkdf2-sha256$";
inline constexpr int kDefaultIterations = 200000;

// The protected form of `phrase` with a fresh random salt; empty when the
// system's random source or the hash failed.
std::string ProtectPassPhrase(std::string_view phrase, int iterations = kDefaultIterations);

// True when `stored` carries the tag of the protected form.
bool IsProtectedForm(std::string_view stored);

// Whether `typed` is the phrase `stored` protects (or, for a value without
// the tag, equals it). An empty stored value matches nothing; a tagged value
// that does not parse matches nothing.
bool PassPhraseMatches(std::string_view stored, std::string_view typed);

// Equality of two texts in a time that does not depend on where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace crest::passphrase
