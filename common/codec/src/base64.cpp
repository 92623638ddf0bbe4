/*
 * Turns bytes into Base64 and back, working in groups of three bytes and four characters. Encoding
 * fills up a short last group with '='. Decoding adds three bytes for each group whatever it
 * holds, so padding comes back as zero bytes: "TWE=" gives 'M', 'a' and a zero.
 */
#include "common/codec/base64.h"

#include <algorithm>

namespace crest::codec {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

// The 4 characters of a group of `n` (1 to 3) bytes, '=' for the missing.
void EncodeGroup(std::string_view group, std::size_t n, std::string* out) {
    // Read as unsigned char, since a negative char from 0x80 up would otherwise turn into a huge
    // table index.
    unsigned b1 = static_cast<unsigned char>(group[0]);
    unsigned b2 = n > 1 ? static_cast<unsigned char>(group[1]) : 0;
    unsigned b3 = n > 2 ? static_cast<unsigned char>(group[2]) : 0;
    *out += kAlphabet[b1 >> 2];
    *out += kAlphabet[((b1 & 0x03) << 4) | (b2 >> 4)];
    *out += n > 1 ? kAlphabet[((b2 & 0x0F) << 2) | (b3 >> 6)] : '=';
    *out += n > 2 ? kAlphabet[b3 & 0x3F] : '=';
}

// The 3 bytes of a group of 4 characters.
void DecodeGroup(std::string_view group, std::string* out) {
    unsigned v1 = ValueOf(group[0]), v2 = ValueOf(group[1]);
    unsigned v3 = ValueOf(group[2]), v4 = ValueOf(group[3]);
    *out += static_cast<char>((v1 << 2) | (v2 >> 4));
    *out += static_cast<char>(((v2 & 0x0F) << 4) | (v3 >> 2));
    *out += static_cast<char>(((v3 & 0x03) << 6) | v4);
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        EncodeGroup(bytes.substr(i), std::min<std::size_t>(3, bytes.size() - i), &out);
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::size_t remainder = text.size() % 4;
    if (remainder == 2 || remainder == 3) return std::nullopt;
    // From here on the length is a multiple of 4, so the loop leaves nothing over; 9 characters
    // are read as 8.
    if (remainder == 1) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i + 3 < text.size(); i += 4) DecodeGroup(text.substr(i, 4), &out);
    return out;
}

}  // namespace crest::codec
