// BMP files and DIBs come from outside (pictures, saved drawings): decoding
// must refuse bad bytes without reading past them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap_headers.h"
#include "platform/gfx/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QImage img;
    if (crest::gfx::DecodeBmp(data, size, &img)) {
        std::vector<std::uint8_t> again;
        crest::gfx::EncodeBmp(img, 24, &again);
    }
    if (size > crest::gfx::BitmapFileHeader::kSize)
        crest::gfx::DecodeDib(data + crest::gfx::BitmapFileHeader::kSize,
                              size - crest::gfx::BitmapFileHeader::kSize, 0, &img);
    return 0;
}
