#include "squeezer/zlib_codec.h"

#include <zlib.h>

namespace squeezer {

std::optional<std::string> CompressBytes(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    int rc =
        compress(reinterpret_cast<Bytef*>(out.data()), &length,
                 reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
    if (rc != Z_OK) return std::nullopt;
    out.resize(length);
    return out;
}

std::optional<std::string> UncompressBytes(std::string_view stream, std::size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof(chunk);
        rc = inflate(&z, Z_NO_FLUSH);
        std::size_t produced = sizeof(chunk) - z.avail_out;
        // Checked before appending, so out never exceeds limit: with limit 100000, a first full
        // chunk of 65536 is kept and a second (131072 in total) ends the call with nullopt.
        if (out.size() + produced > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // truncated stream
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace squeezer
