// Feeds outside text to the squeezer's readers: the first byte picks Base64,
// a raw zlib stream or the component's whole unzip, the rest is the input.
// Decoded bytes encode back to a text that decodes to them, inflated output
// never passes its limit, and what is squeezed comes back as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/codec/base64.h"
#include "squeezer/squeezer.h"
#include "squeezer/zlib_codec.h"

namespace {

constexpr std::size_t kLimit = 256u << 10;

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            if (const auto bytes = crest::codec::DecodeBase64(input)) {
                Check(bytes->size() <= input.size());
                const auto again = crest::codec::DecodeBase64(crest::codec::EncodeBase64(*bytes));
                Check(again && *again == *bytes);
            }
            break;
        case 1:
            if (const auto bytes = squeezer::UncompressBytes(input, kLimit)) {
                Check(bytes->size() <= kLimit);
                const auto squeezed = squeezer::CompressBytes(*bytes);
                Check(squeezed.has_value());
                const auto again = squeezer::UncompressBytes(*squeezed, kLimit);
                Check(again && *again == *bytes);
            }
            break;
        default: {
            // The inflated bytes are code-page text: each byte is at most
            // three in UTF-8.
            const std::string text = squeezer::UnzipAndBase64(input, kLimit);
            Check(text.size() <= 3 * kLimit && text.find('\0') == std::string::npos);
            break;
        }
    }
    return 0;
}
