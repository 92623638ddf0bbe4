/*
 * Writes a surface to disk as an uncompressed 32-bit bitmap file: file header, info header, then
 * the pixels.
 */
#include "quillpad/screenshot.h"

#include <fstream>

#include "platform/gfx/bitmap_headers.h"

namespace quillpad {

bool SaveScreenShot(const crest::gfx::Bitmap* surface, const std::string& path,
                    std::string* error) {
    namespace gfx = crest::gfx;
    // No surface, or an empty one, counts as success: no file is made and one already at the path
    // stays as it was.
    if (surface == nullptr || surface->IsNull()) return true;
    const std::vector<std::uint8_t> pixels = surface->DibBits(32);
    gfx::BitmapInfoHeader info;
    info.width = surface->Width();
    info.height = surface->Height();  // positive: bottom-up rows
    info.bitCount = 32;
    info.compression = gfx::kBiRgb;
    info.sizeImage = static_cast<std::uint32_t>(pixels.size());
    gfx::BitmapFileHeader file;
    const std::uint32_t headers = gfx::BitmapFileHeader::kSize + gfx::BitmapInfoHeader::kSize;
    file.size = info.sizeImage + headers;
    // The pixels follow the two headers directly, so their offset is the headers' total size.
    file.offBits = headers;

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    const auto f = file.ToBytes();
    const auto i = info.ToBytes();
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    out.write(reinterpret_cast<const char*>(i.data()), static_cast<std::streamsize>(i.size()));
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    // Closing writes out what the stream still buffers, so the state is tested after it. A failure
    // of an earlier write stays set and is caught by the same test.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace quillpad
