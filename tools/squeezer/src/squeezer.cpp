/*
 * Chains code page conversion, zlib and Base64 in one direction and undoes them in reverse order
 * in the other. Any failing step ends the chain with an empty text, so callers cannot tell a
 * failure from an empty result.
 */
#include "squeezer/squeezer.h"

#include "common/codec/base64.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/text/codepage.h"
#include "squeezer/zlib_codec.h"

namespace squeezer {

std::size_t MaxOutputBytes() {
    using namespace crest::registry;
    // The default stands when the key cannot be opened.
    std::size_t limit = kDefaultMaxOutputBytes;
    Key key;
    if (Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key)))
        ReadPositiveDword(key, "MaxOutputBytes", &limit);
    return limit;
}

std::string ZipAndBase64(std::string_view text) {
    std::string ansi = crest::text::Utf8ToAnsi(text);
    auto compressed = CompressBytes(ansi);
    if (!compressed) return {};
    std::string encoded = crest::codec::EncodeBase64(*compressed);
    // The limit applies to the encoded text, not the input; exactly 6553600 characters still pass.
    if (encoded.size() > kMaxBase64Length) return {};
    return encoded;
}

std::string CutAtNul(std::string text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

std::string UnzipAndBase64(std::string_view text, std::size_t max_output_bytes) {
    std::string ansi = crest::text::Utf8ToAnsi(text);
    auto decoded = crest::codec::DecodeBase64(ansi);
    if (!decoded || decoded->empty()) return {};
    auto inflated = UncompressBytes(*decoded, max_output_bytes);
    if (!inflated) return {};
    // The cut comes last, so "ab", a NUL and "cd" in the inflated text give "ab".
    return CutAtNul(crest::text::AnsiToUtf8(*inflated));
}

}  // namespace squeezer
