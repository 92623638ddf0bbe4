#include "gatepass/md5_helper.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/text/codepage.h"

namespace gatepass {
namespace {

bool IsBlank(char c) { return c == ' '; }

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 ||
        length != 16)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

std::string GetPasswordDigest(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), IsBlank)) return {};
    std::optional<std::string> ansi = crest::text::Utf8ToAnsiStrict(utf8);
    if (!ansi) return {};
    std::string text = Md5Hex(*ansi);
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace gatepass
