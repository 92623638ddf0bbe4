/*
 * Passwords are turned into self-describing scrypt strings and checked against them. Hashing draws
 * a fresh salt, derives the hash and writes cost settings, salt and hash into one text. Checking
 * splits that text, bounds each setting, derives again with the stored settings and salt, and
 * compares the bytes. Since the settings travel with each hash, the constants for new hashes can
 * change while older strings still verify.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdint>
#include <vector>

namespace crest::iis::detail {

std::string Hex(const unsigned char* data, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

namespace {

constexpr int kLogN = 14;  // N = 16384: about 16 MB and a few tens of milliseconds
constexpr int kR = 8;
constexpr int kP = 1;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// Reverses Hex two digits at a time, also taking upper-case digits. Empty text gives an empty
// vector, not nullopt, so callers that need bytes must check for that.
std::optional<std::vector<unsigned char>> Unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> out(text.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        // The end check rejects a pair that parses only in part: "0x" would otherwise stop after
        // the 0 and pass as zero.
        if (ec != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

bool Scrypt(std::string_view password, const unsigned char* salt, std::size_t salt_size, int log_n,
            int r, int p, unsigned char* out, std::size_t out_size) {
    const std::uint64_t n = std::uint64_t{1} << log_n;
    // scrypt needs about 128 * N * r bytes, and OpenSSL refuses to run above the limit it is
    // given. Twice that plus 1 MiB leaves room for its smaller buffers: with N = 16384 and r = 8
    // the limit is 33 MiB.
    const std::uint64_t max_mem = 128 * n * static_cast<std::uint64_t>(r) * 2 + (1u << 20);
    return EVP_PBE_scrypt(password.data(), password.size(), salt, salt_size, n,
                          static_cast<std::uint64_t>(r), static_cast<std::uint64_t>(p), max_mem,
                          out, out_size) == 1;
}

// Keeps empty parts, so "a$$b" gives three, and the parts are views into the text of `s`.
std::vector<std::string_view> SplitDollar(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find('$', start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool ParseInt(std::string_view text, int lo, int hi, int* out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size() && *out >= lo && *out <= hi;
}

}  // namespace

std::optional<std::string> HashPassword(std::string_view password) {
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt, sizeof(salt)) != 1) return std::nullopt;
    if (!Scrypt(password, salt, sizeof(salt), kLogN, kR, kP, hash, sizeof(hash)))
        return std::nullopt;
    return "scrypt$" + std::to_string(kLogN) + "$" + std::to_string(kR) + "$" + std::to_string(kP) +
           "$" + Hex(salt, sizeof(salt)) + "$" + Hex(hash, sizeof(hash));
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
    const auto parts = SplitDollar(stored);
    // The count must match exactly, so a trailing "$" makes seven parts and is refused.
    if (parts.size() != 6 || parts[0] != "scrypt") return false;
    int log_n = 0, r = 0, p = 0;
    if (!ParseInt(parts[1], 1, 20, &log_n) || !ParseInt(parts[2], 1, 32, &r) ||
        !ParseInt(parts[3], 1, 16, &p))
        return false;
    auto salt = Unhex(parts[4]);
    auto expected = Unhex(parts[5]);
    // A comparison of zero bytes counts as equal, so an empty stored hash would accept every
    // password.
    if (!salt || !expected || expected->empty()) return false;
    std::vector<unsigned char> actual(expected->size());
    if (!Scrypt(password, salt->data(), salt->size(), log_n, r, p, actual.data(), actual.size()))
        return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of the hash matched.
    return CRYPTO_memcmp(actual.data(), expected->data(), actual.size()) == 0;
}

}  // namespace crest::iis::detail
