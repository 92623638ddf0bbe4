/*
 * Turns the two bitmap headers into their packed little-endian bytes and back, and works out row
 * and palette sizes from them. Fields are placed one by one at fixed offsets, so neither struct
 * padding nor the byte order of the machine matters. Parsing checks the length before reading a
 * field and yields an empty result on a mismatch.
 */
#include "platform/gfx/bitmap_headers.h"

namespace crest::gfx {
namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* p) {
    // The bytes are widened to unsigned first; as plain ints, a top byte of 0x80 or more shifted
    // by 24 would run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::array<std::uint8_t, BitmapFileHeader::kSize> BitmapFileHeader::ToBytes() const {
    std::array<std::uint8_t, kSize> b{};
    Put16(&b[0], type);
    Put32(&b[2], size);
    Put16(&b[6], reserved1);
    Put16(&b[8], reserved2);
    Put32(&b[10], offBits);
    return b;
}

std::optional<BitmapFileHeader> BitmapFileHeader::FromBytes(const std::uint8_t* data,
                                                            std::size_t len) {
    if (data == nullptr || len < kSize) return std::nullopt;
    BitmapFileHeader h;
    h.type = Get16(data);
    if (h.type != 0x4D42) return std::nullopt;
    h.size = Get32(data + 2);
    h.reserved1 = Get16(data + 6);
    h.reserved2 = Get16(data + 8);
    h.offBits = Get32(data + 10);
    return h;
}

std::array<std::uint8_t, BitmapInfoHeader::kSize> BitmapInfoHeader::ToBytes() const {
    std::array<std::uint8_t, kSize> b{};
    Put32(&b[0], size);
    // Signed fields travel as their two's complement bits, so a top-down height of -2 is stored as
    // FE FF FF FF.
    Put32(&b[4], static_cast<std::uint32_t>(width));
    Put32(&b[8], static_cast<std::uint32_t>(height));
    Put16(&b[12], planes);
    Put16(&b[14], bitCount);
    Put32(&b[16], compression);
    Put32(&b[20], sizeImage);
    Put32(&b[24], static_cast<std::uint32_t>(xPelsPerMeter));
    Put32(&b[28], static_cast<std::uint32_t>(yPelsPerMeter));
    Put32(&b[32], clrUsed);
    Put32(&b[36], clrImportant);
    return b;
}

std::optional<BitmapInfoHeader> BitmapInfoHeader::FromBytes(const std::uint8_t* data,
                                                            std::size_t len) {
    if (data == nullptr || len < kSize) return std::nullopt;
    BitmapInfoHeader h;
    h.size = Get32(data);
    // Larger headers pass too: their first 40 bytes are read and the size is kept, so a caller can
    // find what follows the header.
    if (h.size < kSize) return std::nullopt;
    h.width = static_cast<std::int32_t>(Get32(data + 4));
    h.height = static_cast<std::int32_t>(Get32(data + 8));
    h.planes = Get16(data + 12);
    h.bitCount = Get16(data + 14);
    h.compression = Get32(data + 16);
    h.sizeImage = Get32(data + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(Get32(data + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(Get32(data + 28));
    h.clrUsed = Get32(data + 32);
    h.clrImportant = Get32(data + 36);
    return h;
}

std::uint32_t DibStride(std::int64_t width, int bits) {
    if (width <= 0 || bits <= 0) return 0;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, 16 bytes.
    return static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4);
}

std::uint32_t BitmapInfoHeader::Stride() const { return DibStride(width, bitCount); }

std::uint32_t BitmapInfoHeader::PaletteEntries() const {
    if (bitCount > 8) return 0;
    const std::uint32_t full = 1u << bitCount;
    // A zero or oversized count means the full table: at 4 bits, 0 and 20 both give 16, while 3
    // stays 3.
    return (clrUsed == 0 || clrUsed > full) ? full : clrUsed;
}

}  // namespace crest::gfx
