#pragma once
// The 14-byte bitmap file header and the 40-byte bitmap info header, with
// their little-endian byte layouts, for the formats that embed them (BMP
// files, saved drawings).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace crest::gfx {

// Compression codes of the info header.
enum BitmapCompression : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

//  0       2          6     8     10        14
//  +-------+----------+-----+-----+---------+
//  | "BM"  | file size| res1| res2| offBits |
//  +-------+----------+-----+-----+---------+
struct BitmapFileHeader {
    static constexpr std::size_t kSize = 14;
    std::uint16_t type = 0x4D42;  // "BM"
    std::uint32_t size = 0;       // whole file, in bytes
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t offBits = 0;  // from the file start to the pixels

    std::array<std::uint8_t, kSize> ToBytes() const;
    // Empty when fewer than 14 bytes are given or the type is not "BM".
    static std::optional<BitmapFileHeader> FromBytes(const std::uint8_t* data, std::size_t len);
};

//  0      4      8       12      14       16           20         24
//  | size | width| height| planes| bitCnt | compression| sizeImage| ...
//  24           28           32      36            40
//  | xPelsPerM  | yPelsPerM  | clrUsed| clrImportant|
struct BitmapInfoHeader {
    static constexpr std::size_t kSize = 40;
    std::uint32_t size = kSize;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: bottom-up rows; negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;

    std::array<std::uint8_t, kSize> ToBytes() const;
    // Empty when fewer than 40 bytes are given or the size field is below 40.
    static std::optional<BitmapInfoHeader> FromBytes(const std::uint8_t* data, std::size_t len);

    // Bytes of one row, padded to four bytes.
    std::uint32_t Stride() const;
    // Palette entries that follow the header (0 above 8 bits).
    std::uint32_t PaletteEntries() const;
};

// Bytes of one row of `width` pixels at `bits` per pixel, padded to 4 bytes.
std::uint32_t DibStride(std::int64_t width, int bits);

}  // namespace crest::gfx
