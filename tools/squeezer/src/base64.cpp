/*
 * Converts bytes to padded Base64 and back, three bytes against four characters at a time.
 * Decoding is lenient about characters but strict about length, and it does not shorten the output
 * for padding.
 */
#include "squeezer/base64.h"

namespace squeezer {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet count as 0, including "=", so they never make decoding fail.
unsigned ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        // Without the cast to unsigned char, bytes from 0x80 up could be negative and index
        // outside the alphabet. For "M" (77) the indexes are 19 and 16, giving "TQ==".
        unsigned b1 = static_cast<unsigned char>(bytes[i]);
        unsigned b2 = n > 1 ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        unsigned b3 = n > 2 ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        out += kAlphabet[b1 >> 2];
        out += kAlphabet[((b1 & 0x03) << 4) | (b2 >> 4)];
        out += n > 1 ? kAlphabet[((b2 & 0x0F) << 2) | (b3 >> 6)] : '=';
        out += n > 2 ? kAlphabet[b3 & 0x3F] : '=';
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::size_t remainder = text.size() % 4;
    // One surplus character is dropped, two or three are an error.
    if (remainder == 2 || remainder == 3) return std::nullopt;
    if (remainder == 1) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i + 3 < text.size(); i += 4) {
        unsigned v1 = ValueOf(text[i]), v2 = ValueOf(text[i + 1]);
        unsigned v3 = ValueOf(text[i + 2]), v4 = ValueOf(text[i + 3]);
        // "TQ==" has the values 19, 16, 0, 0 and gives "M" followed by two zero bytes, so callers
        // must tolerate up to two extra bytes at the end.
        out += static_cast<char>((v1 << 2) | (v2 >> 4));
        out += static_cast<char>(((v2 & 0x0F) << 4) | (v3 >> 2));
        out += static_cast<char>(((v3 & 0x03) << 6) | v4);
    }
    return out;
}

}  // namespace squeezer
