/*
 * Loads a BMP file as the board's background. LoadBitmapFile limits the size and reads the whole
 * file into memory, then DecodeBitmapFile checks the headers and converts the pixels to
 * premultiplied ARGB. Failures return false with a reason, if the caller passed somewhere to put
 * it.
 */
#include "drawing/board/board_background.h"

#include <fstream>
#include <vector>

#include "platform/gfx/bitmap_headers.h"
#include "platform/gfx/bmp_codec.h"

namespace crest::ink {
namespace {

bool Fail(std::string* error, std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
}

}  // namespace

bool LoadBitmapFile(const std::string& path, BoardBackground* out, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot open " + path);
    const std::streamoff size = in.tellg();
    // Checked before the buffer is allocated; a negative size means the position could not be
    // read.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxBackgroundFileBytes)
        return Fail(error, path + " is larger than a background may be");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(error, "cannot read " + path);

    if (DecodeBitmapFile(bytes.data(), bytes.size(), out, error)) return true;
    // The decoder knows only bytes, so the path is put before its reason here.
    if (error != nullptr) *error = path + ": " + *error;
    return false;
}

bool DecodeBitmapFile(const std::uint8_t* data, std::size_t len, BoardBackground* out,
                      std::string* error) {
    const std::size_t fileHeader = gfx::BitmapFileHeader::kSize;
    if (!gfx::BitmapFileHeader::FromBytes(data, len)) return Fail(error, "no BMP file");
    // The min keeps the remaining length from wrapping below zero when the data is shorter than
    // the file header.
    const auto info = gfx::BitmapInfoHeader::FromBytes(data + std::min(fileHeader, len),
                                                       len - std::min(fileHeader, len));
    if (!info) return Fail(error, "no bitmap header");
    QImage picture;
    std::string why;
    if (!gfx::DecodeBmp(data, len, &picture, &why) || picture.isNull()) return Fail(error, why);
    // `out` is first written here, so a failed decode leaves the previous background as it was.
    out->picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out->width = out->picture.width();
    out->height = out->picture.height();
    // The file's own depth: a 24-bit file gives 24, though the converted picture holds 32 bits per
    // pixel.
    out->bitsPerPixel = info->bitCount;
    return true;
}

}  // namespace crest::ink
