/*
 * Derives and checks stored pass phrases. ProtectPassPhrase draws a salt, derives a hash and
 * writes both with the iteration count as text; PassPhraseMatches parses that text, derives again
 * from the typed phrase with the stored salt and count, and compares. As the count travels with
 * each protected value, a new default leaves older values usable.
 */
#include "common/passphrase/pass_phrase.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <charconv>
#include <optional>
#include <vector>

namespace crest::passphrase {
namespace {

constexpr std::size_t kSaltBytes = 16;
// PassPhraseMatches accepts no other hash length, so changing this makes earlier protected values
// fail.
constexpr std::size_t kHashBytes = 32;
constexpr int kMaxIterations = 10000000;  // a stored value cannot make a check run for hours

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0 || text.empty()) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at the first byte that is no hex digit, so "1g" ends after one byte and
        // is refused here.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(value);
    }
    return bytes;
}

bool Derive(std::string_view phrase, const unsigned char* salt, std::size_t salt_size,
            int iterations, unsigned char* out, std::size_t out_size) {
    return PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()), salt,
                             static_cast<int>(salt_size), iterations, EVP_sha256(),
                             static_cast<int>(out_size), out) == 1;
}

}  // namespace

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    unsigned char ha[SHA256_DIGEST_LENGTH];
    unsigned char hb[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(a.data()), a.size(), ha);
    SHA256(reinterpret_cast<const unsigned char*>(b.data()), b.size(), hb);
    // The comparison covers both 32-byte digests in full, whatever the lengths of the texts.
    const bool same_hash = CRYPTO_memcmp(ha, hb, sizeof ha) == 0;
    // Equal hashes of unequal texts would need a SHA-256 collision; the
    // length check only settles that case and costs the same either way.
    return same_hash & (a.size() == b.size());
}

std::string ProtectPassPhrase(std::string_view phrase, int iterations) {
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    // A failure at any of these steps gives an empty text, and PassPhraseMatches lets an empty
    // stored value match nothing.
    if (iterations < 1 || RAND_bytes(salt, sizeof salt) != 1 ||
        !Derive(phrase, salt, sizeof salt, iterations, hash, sizeof hash))
        return {};
    return std::string(kProtectedTag) + std::to_string(iterations) + '$' + Hex(salt, sizeof salt) +
           '$' + Hex(hash, sizeof hash);
}

bool IsProtectedForm(std::string_view stored) { return stored.starts_with(kProtectedTag); }

bool PassPhraseMatches(std::string_view stored, std::string_view typed) {
    if (stored.empty()) return false;
    if (!IsProtectedForm(stored)) return ConstantTimeEquals(stored, typed);
    std::string_view rest = stored.substr(kProtectedTag.size());
    const auto first = rest.find('$');
    // With "200000", a '$', 32 salt digits and another '$', first is 6 and second is 39, so the
    // salt is the 32 characters from 7. With no first '$', second is npos too and the value is
    // refused.
    const auto second = first == std::string_view::npos ? first : rest.find('$', first + 1);
    if (second == std::string_view::npos) return false;
    int iterations = 0;
    const std::string_view count = rest.substr(0, first);
    const auto [end, error] =
        std::from_chars(count.data(), count.data() + count.size(), iterations);
    // Checking end refuses trailing text such as "200000x", and the range check bars zero,
    // negative and very large counts before any hashing starts.
    if (error != std::errc() || end != count.data() + count.size() || iterations < 1 ||
        iterations > kMaxIterations)
        return false;
    const auto salt = FromHex(rest.substr(first + 1, second - first - 1));
    const auto hash = FromHex(rest.substr(second + 1));
    // The salt may have any length, but the hash size must match, since the comparison below reads
    // kHashBytes from both buffers.
    if (!salt || !hash || hash->size() != kHashBytes) return false;
    unsigned char derived[kHashBytes];
    if (!Derive(typed, salt->data(), salt->size(), iterations, derived, sizeof derived))
        return false;
    return CRYPTO_memcmp(derived, hash->data(), kHashBytes) == 0;
}

}  // namespace crest::passphrase
