/*
 * Checks the BMP header structures byte by byte, then the row layout of the pixels that follow
 * them. Headers are written with ToBytes and read back with FromBytes, which refuses input that is
 * too short or of another kind. Bitmap uses the same layout when it turns pixels into DIB rows and
 * back.
 */
#include "platform/gfx/bitmap_headers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bitmap.h"

namespace crest::gfx {
namespace {

TEST(BitmapHeaders, FileHeaderBytesAreLittleEndianInFixedPlaces) {
    BitmapFileHeader h;
    // The three low bytes all differ, so a swapped byte order would show: they must appear as 46
    // 23 01 00.
    h.size = 0x00012346;
    h.offBits = 54;
    const auto b = h.ToBytes();
    // Two signature bytes, four of size, four reserved and four of offset make 14, which puts the
    // offset at byte 10.
    const std::vector<std::uint8_t> want = {'B', 'M', 0x46, 0x23, 0x01, 0x00, 0,
                                            0,   0,   0,    54,   0,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), want);
    const auto back = BitmapFileHeader::FromBytes(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size, h.size);
    EXPECT_EQ(back->offBits, 54u);
}

TEST(BitmapHeaders, InfoHeaderBytesAreLittleEndianInFixedPlaces) {
    BitmapInfoHeader h;
    h.width = 640;
    h.height = -480;  // top-down
    h.bitCount = 24;
    h.sizeImage = 0x000E1000;
    h.clrUsed = 7;
    const auto b = h.ToBytes();
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b[0], 40);
    EXPECT_EQ(b[4], 0x80);  // 640 = 0x280
    EXPECT_EQ(b[5], 0x02);
    EXPECT_EQ(b[8], 0x20);  // -480 = 0xFFFFFE20
    EXPECT_EQ(b[9], 0xFE);
    EXPECT_EQ(b[11], 0xFF);
    EXPECT_EQ(b[12], 1);   // planes
    EXPECT_EQ(b[14], 24);  // bit count
    EXPECT_EQ(b[16], 0);   // BI_RGB
    // The image size starts at byte 20, so 0x000E1000 is stored as 00 10 0E 00.
    EXPECT_EQ(b[21], 0x10);
    EXPECT_EQ(b[22], 0x0E);
    EXPECT_EQ(b[32], 7);
    const auto back = BitmapInfoHeader::FromBytes(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->height, -480);
    // 640 pixels of 3 bytes make 1920, already a multiple of four, and the negative height plays
    // no part.
    EXPECT_EQ(back->Stride(), 1920u);
}

TEST(BitmapHeaders, ShortOrForeignBytesAreRefused) {
    const std::uint8_t junk[40] = {'P', 'K'};
    EXPECT_FALSE(BitmapFileHeader::FromBytes(junk, 40));
    // One byte less than the 14-byte file header; 39 below is likewise one short of the info
    // header.
    EXPECT_FALSE(BitmapFileHeader::FromBytes(junk, 13));
    EXPECT_FALSE(BitmapInfoHeader::FromBytes(junk, 39));
    const std::uint8_t core[40] = {12};  // a 12-byte core header is not an info header
    EXPECT_FALSE(BitmapInfoHeader::FromBytes(core, 40));
}

TEST(BitmapHeaders, StridePadsRowsToFourBytes) {
    // Bits are rounded up to whole 32-bit units: 33 bits need 8 bytes, 3 x 24 = 72 bits need 12,
    // and no pixels need none.
    EXPECT_EQ(DibStride(1, 1), 4u);
    EXPECT_EQ(DibStride(33, 1), 8u);
    EXPECT_EQ(DibStride(3, 24), 12u);
    EXPECT_EQ(DibStride(5, 4), 4u);
    EXPECT_EQ(DibStride(0, 24), 0u);
}

TEST(Bitmap, DibBitsRoundTripBottomUp) {
    Bitmap bmp(3, 2, Rgb(10, 20, 30));
    bmp.SetPixel(0, 0, Rgb(255, 0, 0));
    bmp.SetPixel(2, 1, Rgb(0, 0, 255));
    for (int bits : {24, 32}) {
        const auto h = bmp.DibHeader(bits);
        const auto rows = bmp.DibBits(bits);
        // Both depths give 24 bytes: three 24-bit pixels take 9 bytes padded to 12, and three
        // 32-bit pixels take 12, for two rows.
        ASSERT_EQ(rows.size(), h.sizeImage);
        // Bottom-up: the first row in memory is the image's last row.
        EXPECT_EQ(rows[2 * (bits / 8) + 0], 255);  // blue of (2,1)
        const Bitmap back = Bitmap::FromDib(h, rows.data(), rows.size());
        ASSERT_FALSE(back.IsNull());
        EXPECT_EQ(back.Pixel(0, 0), Rgb(255, 0, 0));
        EXPECT_EQ(back.Pixel(2, 1), Rgb(0, 0, 255));
        EXPECT_EQ(back.Pixel(1, 1), Rgb(10, 20, 30));
        // One missing byte must yield a null bitmap, not a partly filled one.
        EXPECT_TRUE(Bitmap::FromDib(h, rows.data(), rows.size() - 1).IsNull());
    }
}

}  // namespace
}  // namespace crest::gfx
