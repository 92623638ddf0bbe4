#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace squeezer {

// zlib's one-shot compression (a zlib stream).
std::optional<std::string> CompressBytes(std::string_view bytes);

// Inflates one zlib stream, growing the output as needed up to `limit`
// bytes. Bytes after the stream's end are ignored. A damaged or truncated
// stream, or one that inflates beyond the limit, fails.
std::optional<std::string> UncompressBytes(std::string_view stream, std::size_t limit);

}  // namespace squeezer
