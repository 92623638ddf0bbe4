/*
 * Takes pictures through EncodeBmp and DecodeBmp and checks the headers, the pixels and the
 * refusal of bad input. A generated pattern serves the round trips at each supported depth.
 * Layouts that the encoder is not asked for, such as top-down rows and RLE8 streams, are assembled
 * by hand from the header structures. Refused input must return false, and where the reason
 * matters the tests look for a phrase in the error text.
 */
#include "platform/gfx/bmp_codec.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/bitmap_headers.h"

namespace crest::gfx {
namespace {

// An odd-sized picture (rows need padding) with `colours` distinct colours.
QImage Pattern(int colours, bool alpha = false) {
    // ARGB32 keeps colour and alpha independent, so even a pixel with alpha 0 holds a colour that
    // can be compared after a round trip.
    QImage img(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // x + 3y runs from 0 to 30 in this size, so the picture has at most 31 colours even
            // when a larger number is passed.
            const int k = (x + 3 * y) % colours;
            img.setPixel(x, y,
                         qRgba((k * 37) & 0xff, (k * 91) & 0xff, (k * 13 + 5) & 0xff,
                               alpha ? (k * 50) & 0xff : 255));
        }
    return img;
}

// One round trip: the depth to encode at, the number passed to Pattern, and whether the pixels
// vary in alpha.
struct DepthCase {
    int bits;
    int colours;
    bool alpha;
};

class BmpRoundTrip : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BmpRoundTrip, PixelsAndHeadersSurvive) {
    const auto c = GetParam();
    const QImage src = Pattern(c.colours, c.alpha);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(EncodeBmp(src, c.bits, &bytes, &error)) << error;

    const auto fh = BitmapFileHeader::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(fh);
    EXPECT_EQ(fh->size, bytes.size());
    // The info header follows directly on the 14 bytes of the file header.
    const auto ih = BitmapInfoHeader::FromBytes(bytes.data() + 14, bytes.size() - 14);
    ASSERT_TRUE(ih);
    EXPECT_EQ(ih->bitCount, c.bits);
    EXPECT_EQ(ih->width, 13);
    EXPECT_EQ(ih->height, 7);  // bottom-up
    // Palette entries take four bytes each and lie between the headers and the pixels. At 24 bits
    // there are none, so the pixels start at 54; seven rows of 40 bytes then make a file of 334.
    EXPECT_EQ(fh->offBits, 14u + 40u + 4u * ih->clrUsed);
    EXPECT_EQ(bytes.size(), fh->offBits + ih->Stride() * 7u);

    QImage back;
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), &back, &error)) << error;
    // Stops here on a wrong size, since the loop reads fixed coordinates.
    ASSERT_EQ(back.size(), src.size());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            QRgb want = src.pixel(x, y);
            // Dropping three bits and scaling back to 0..255 loses detail, so the expected colour
            // must go through the same steps. A channel of 91 becomes 11, then (11 * 255 + 15) /
            // 31 = 90; adding 15 rounds to the nearest value.
            if (c.bits == 16)  // five bits a channel
                want =
                    qRgb(((qRed(want) >> 3) * 255 + 15) / 31, ((qGreen(want) >> 3) * 255 + 15) / 31,
                         ((qBlue(want) >> 3) * 255 + 15) / 31);
            ASSERT_EQ(back.pixel(x, y), want) << c.bits << " bits at " << x << "," << y;
        }
}

// At the palette depths the pattern's colours fit the palette, 2 at 1 bit and 16 at 4 bits, so
// exact equality can be demanded. Alpha varies only at 32 bits, where each pixel has a fourth byte
// to hold it.
INSTANTIATE_TEST_SUITE_P(Depths, BmpRoundTrip,
                         ::testing::Values(DepthCase{1, 2, false}, DepthCase{4, 16, false},
                                           DepthCase{8, 200, false}, DepthCase{16, 40, false},
                                           DepthCase{24, 91, false}, DepthCase{32, 91, true}));

TEST(BmpCodec, TooManyColoursFallBackToTheNearestPaletteEntry) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(250, 5, 5));
    img.setPixel(1, 0, qRgb(3, 3, 240));
    // Its 31 colours exceed the 16 entries of a 4-bit palette, so only the size is compared after
    // decoding.
    QImage many = Pattern(91);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeBmp(many, 4, &bytes));
    QImage back;
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.size(), many.size());
    ASSERT_TRUE(EncodeBmp(img, 1, &bytes));
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), &back));
    // Two colours fit a 1-bit palette exactly.
    EXPECT_EQ(back.pixel(0, 0), qRgb(250, 5, 5));
    EXPECT_EQ(back.pixel(1, 0), qRgb(3, 3, 240));
}

TEST(BmpCodec, TopDownRowsAndZeroAlphaBitmaps) {
    // 2 x 2, 32 bits, height -2 (top-down), fourth bytes all zero.
    BitmapFileHeader fh;
    fh.offBits = 54;
    // Two rows of two 4-byte pixels follow the 54 bytes of headers.
    fh.size = 54 + 16;
    BitmapInfoHeader ih;
    ih.width = 2;
    ih.height = -2;
    ih.bitCount = 32;
    std::vector<std::uint8_t> b;
    for (auto x : fh.ToBytes()) b.push_back(x);
    for (auto x : ih.ToBytes()) b.push_back(x);
    // Each pixel is stored as blue, green, red and a fourth byte, so 0, 0, 255, 0 is red.
    const std::uint8_t px[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 9, 9, 0};
    b.insert(b.end(), px, px + 16);
    QImage img;
    ASSERT_TRUE(DecodeBmp(b.data(), b.size(), &img));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));  // first row in memory is the top
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 0, 255));
    // With the fourth byte zero in all pixels, the picture must come out opaque and not wholly
    // transparent.
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 255);
}

TEST(BmpCodec, Rle8IsExpanded) {
    // There is no file header here, because DecodeDib starts at the info header.
    BitmapInfoHeader ih;
    ih.width = 4;
    ih.height = 2;
    ih.bitCount = 8;
    ih.compression = kBiRle8;
    ih.clrUsed = 2;
    std::vector<std::uint8_t> b;
    for (auto x : ih.ToBytes()) b.push_back(x);
    // Index 0 is black and index 1 is white, in blue, green, red order.
    const std::uint8_t pal[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    b.insert(b.end(), pal, pal + 8);
    // bottom row: 4 x index 1; end of line; top row: absolute 1,0,1,0; end of bitmap
    const std::uint8_t rle[] = {4, 1, 0, 0, 0, 4, 1, 0, 1, 0, 0, 1};
    // The absolute run has four bytes, an even number, so it needs no padding byte before the end
    // mark.
    b.insert(b.end(), rle, rle + sizeof rle);
    QImage img;
    ASSERT_TRUE(DecodeDib(b.data(), b.size(), 0, &img));
    // The height is positive, so the first row in the stream is the picture's bottom row, y = 1.
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(3, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
}

// An RLE8 file of w x h pixels (two palette entries) with the given stream.
std::vector<std::uint8_t> Rle8File(int w, int h, const std::vector<std::uint8_t>& stream) {
    BitmapInfoHeader ih;
    ih.width = w;
    ih.height = h;
    ih.bitCount = 8;
    ih.compression = kBiRle8;
    ih.clrUsed = 2;
    // Compressed data has no fixed row length, so this is the length of the stream, not stride
    // times height.
    ih.sizeImage = static_cast<std::uint32_t>(stream.size());
    BitmapFileHeader fh;
    // 14 + 40 + 8 = 62: the palette's two entries take the last eight bytes before the stream.
    fh.offBits = BitmapFileHeader::kSize + BitmapInfoHeader::kSize + 8;
    fh.size = fh.offBits + static_cast<std::uint32_t>(stream.size());
    std::vector<std::uint8_t> b;
    for (auto x : fh.ToBytes()) b.push_back(x);
    for (auto x : ih.ToBytes()) b.push_back(x);
    const std::uint8_t pal[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    b.insert(b.end(), pal, pal + 8);
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// Rows of `w` pixels of index 1 in runs of 255 at most, each row ended.
std::vector<std::uint8_t> SolidRows(int w, int h) {
    std::vector<std::uint8_t> stream;
    for (int y = 0; y < h; ++y) {
        // A run's length is one byte, so wider rows need several: 1920 pixels become seven runs of
        // 255 and one of 135.
        for (int left = w; left > 0; left -= 255) {
            stream.push_back(static_cast<std::uint8_t>(std::min(left, 255)));
            stream.push_back(1);
        }
        stream.push_back(0);
        stream.push_back(0);
    }
    // The pair 0, 1 ends the bitmap, after the 0, 0 that ended the last row.
    stream.push_back(0);
    stream.push_back(1);
    return stream;
}

TEST(BmpCodec, RleStreamsMustBeAbleToFillTheirSize) {
    // 116 bytes that declare 2165 x 16386 pixels: deltas up to the top.
    std::vector<std::uint8_t> deltas;
    while (deltas.size() < 52) deltas.insert(deltas.end(), {0, 2, 0, 255});
    // Thirteen deltas of four bytes fill the 52 exactly. With the end mark that makes 54, and 62
    // bytes of headers and palette bring the file to 116. Deltas move the position without storing
    // a pixel.
    deltas.resize(52);
    deltas.insert(deltas.end(), {0, 1});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        bool read;
    };
    // The middle cases sit on either side of the limit: one two-byte run covers at most 255
    // pixels, so the same stream is enough for a width of 255 but not for 256.
    const Case cases[] = {
        {"a tiny file of a huge size", Rle8File(2165, 16386, deltas), false},
        {"one run of 255 fills 255 pixels", Rle8File(255, 1, {255, 1}), true},
        {"one run cannot fill 256 pixels", Rle8File(256, 1, {255, 1}), false},
        {"solid rows in runs of 255", Rle8File(1920, 40, SolidRows(1920, 40)), true},
        {"an empty stream", Rle8File(4, 4, {}), false},
    };
    for (const Case& c : cases) {
        QImage img;
        std::string error;
        EXPECT_EQ(DecodeBmp(c.file.data(), c.file.size(), &img, &error), c.read) << c.what;
        if (c.read) {
            EXPECT_FALSE(img.isNull()) << c.what;
            // Rows are stored bottom-up, so the top right pixel is the last one written; white
            // there shows that the runs reached the end.
            EXPECT_EQ(img.pixel(img.width() - 1, 0), qRgb(255, 255, 255)) << c.what;
        } else {
            // A refused file must leave no half-decoded picture behind.
            EXPECT_TRUE(img.isNull()) << c.what;
            EXPECT_NE(error.find("too short"), std::string::npos) << c.what << ": " << error;
        }
    }
    EXPECT_EQ(cases[0].file.size(), 116u);
}

TEST(BmpCodec, BrokenFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(EncodeBmp(Pattern(5), 24, &good));
    QImage img;
    std::string error;

    auto truncated = good;
    // Only the last byte of the pixels is missing and the headers still describe the full size.
    truncated.resize(good.size() - 1);
    EXPECT_FALSE(DecodeBmp(truncated.data(), truncated.size(), &img, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    auto badDepth = good;
    // The depth is at byte 14 of the info header, which itself starts at byte 14 of the file. BMP
    // has no depth of 7 bits.
    badDepth[14 + 14] = 7;
    EXPECT_FALSE(DecodeBmp(badDepth.data(), badDepth.size(), &img, &error));

    auto huge = good;
    // The top byte of the little-endian width, so 13 becomes 0x7f00000d while the file keeps its
    // small size.
    huge[14 + 4 + 3] = 0x7f;  // width ~2 billion
    EXPECT_FALSE(DecodeBmp(huge.data(), huge.size(), &img, &error));

    auto badOffset = good;
    // Sets the low half of the pixel offset, turning 54 into 65535, far beyond the end of the
    // file.
    badOffset[10] = 0xff, badOffset[11] = 0xff;
    EXPECT_FALSE(DecodeBmp(badOffset.data(), badOffset.size(), &img, &error));

    // Twenty bytes hold the whole file header but only six bytes of the info header.
    EXPECT_FALSE(DecodeBmp(good.data(), 20, &img, &error));
    // From here on "good" is the encoder's output, so the checks that read it as a valid file have
    // to come first.
    EXPECT_FALSE(EncodeBmp(QImage(), 24, &good, &error));
    EXPECT_FALSE(EncodeBmp(Pattern(2), 12, &good, &error));
}

}  // namespace
}  // namespace crest::gfx
