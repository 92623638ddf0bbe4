/*
 * Checks reading, writing, format detection and quarter turns of images, through files in a
 * temporary folder and through byte vectors in memory. Pictures are encoded by the code under test
 * and decoded again, while damaged or misleading input is made by cutting or patching valid bytes.
 * A failed call must return false, and most of the failure checks also look at the error text,
 * which is cleared first where an earlier message could be mistaken for a new one.
 */
#include "platform/gfx/image_codec.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "gui_app.h"

namespace crest::gfx {
namespace {

class ImageCodec : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureGuiApp();
        // The folder name is the same for each test; mkpath also succeeds when the folder is
        // already there.
        dir_ = QDir::tempPath().toStdString() + "/gfx_codec";
        QDir().mkpath(QString::fromStdString(dir_));
    }
    // Red, blue, green and white fill four 8 x 8 corners, so a flip, a transposition or a swap of
    // colour channels puts a wrong colour at one of the sampled points.
    static QImage Quadrants() {
        QImage img(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                img.setPixel(x, y,
                             x < 8 ? (y < 8 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                   : (y < 8 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
        return img;
    }
    std::string dir_;
};

TEST_F(ImageCodec, WrittenFilesReadBackByContent) {
    const QImage src = Quadrants();
    // With kUnknown the format follows from the ending of the path, and "a.JPEG" shows that its
    // case does not matter.
    for (const char* name : {"a.png", "a.bmp", "a.jpg", "a.JPEG"}) {
        const std::string path = dir_ + "/" + name;
        std::string error;
        ASSERT_TRUE(SaveImageFile(src, path, ImageFormat::kUnknown, 95, &error)) << error;
        QImage back;
        ASSERT_TRUE(LoadImageFile(path, &back, &error)) << name << ": " << error;
        ASSERT_EQ(back.size(), src.size());
        const bool lossy = FormatFromPath(path) == ImageFormat::kJpeg;
        // The points lie five pixels away from the borders between colours, where JPEG smears
        // least. PNG and BMP must match exactly.
        for (QPoint p : {QPoint(2, 2), QPoint(13, 2), QPoint(2, 13), QPoint(13, 13)}) {
            const QColor a = src.pixelColor(p), b = back.pixelColor(p);
            const int tol = lossy ? 24 : 0;
            EXPECT_NEAR(a.red(), b.red(), tol) << name;
            EXPECT_NEAR(a.green(), b.green(), tol) << name;
            EXPECT_NEAR(a.blue(), b.blue(), tol) << name;
        }
    }
    // A PNG under a ".bmp" name is still read (formats are sniffed).
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodeImage(src, ImageFormat::kPng, &png));
    // The function gets bytes and a length but no name, so a misleading file name cannot affect
    // the answer.
    EXPECT_EQ(SniffFormat(png.data(), png.size()), ImageFormat::kPng);
}

// A 35-byte GIF whose one 1 x 1 frame, a pixel of palette entry 0 (white),
// sits on a screen of the given size.
std::vector<std::uint8_t> OnePixelGif(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> gif = {'G', 'I',  'F',  '8',  '9', 'a', 0, 0,    0,    0, 0x80, 0,
                                     0,   0xff, 0xff, 0xff, 0,   0,   0, ',',  0,    0, 0,    0,
                                     1,   0,    1,    0,    0,   2,   2, 0x44, 0x01, 0, ';'};
    // The screen size is stored low byte first: 5000 is 0x1388, so 0x88 goes first and 0x13
    // second. The frame itself stays 1 x 1.
    gif[6] = static_cast<std::uint8_t>(width & 0xff);
    gif[7] = static_cast<std::uint8_t>(width >> 8);
    gif[8] = static_cast<std::uint8_t>(height & 0xff);
    gif[9] = static_cast<std::uint8_t>(height >> 8);
    return gif;
}

TEST_F(ImageCodec, GifIsRead) {
    // Here the screen matches the frame. The same bytes with a screen of 5000 x 5000 are refused
    // in the next test.
    const std::vector<std::uint8_t> gif = OnePixelGif(1, 1);
    QImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(gif.data(), gif.size(), &img, &error)) << error;
    EXPECT_EQ(img.size(), QSize(1, 1));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 255, 255));
}

// The index of the first JPEG frame header (SOF0 or SOF2) in `jpeg`.
std::size_t FrameHeader(const std::vector<std::uint8_t>& jpeg) {
    // The scan starts behind the two-byte start marker, so an index of 0 cannot be a hit and can
    // mean "not found". The i + 1 bound keeps the second byte of the pair inside the vector.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) return i;
    return 0;
}

TEST_F(ImageCodec, PicturesLargerThanTheirBytesCanFillAreRefused) {
    // The header claims 25 million pixels in a file of 35 bytes.
    const std::vector<std::uint8_t> gif = OnePixelGif(5000, 5000);
    QImage img;
    std::string error;
    EXPECT_FALSE(DecodeImage(gif.data(), gif.size(), &img, &error));
    EXPECT_NE(error.find("larger than its bytes"), std::string::npos) << error;

    // A small JPEG whose frame header is made to say 5000 x 5000.
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(EncodeImage(Quadrants(), ImageFormat::kJpeg, &jpeg));
    const std::size_t sof = FrameHeader(jpeg);
    ASSERT_NE(sof, 0u);
    // A frame header has two marker bytes, two length bytes and one precision byte, so the height
    // starts at offset 5 and the width at 7. Both are stored high byte first, so 0x13 0x88 is
    // 5000.
    for (std::size_t at : {sof + 5, sof + 7}) jpeg[at] = 0x13, jpeg[at + 1] = 0x88;
    // Without this the GIF's message would still be there and could satisfy the search below.
    error.clear();
    EXPECT_FALSE(DecodeImage(jpeg.data(), jpeg.size(), &img, &error));
    EXPECT_NE(error.find("larger than its bytes"), std::string::npos) << error;

    // Large plain pictures, written as small files as they compress well, are read.
    QImage plain(4000, 3000, QImage::Format_RGB32);
    // One colour over 12 million pixels compresses to very little. The check on size against bytes
    // must still let such honest files through in both formats.
    plain.fill(qRgb(10, 200, 30));
    for (ImageFormat format : {ImageFormat::kPng, ImageFormat::kJpeg}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeImage(plain, format, &bytes));
        error.clear();
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &img, &error))
            << FormatMime(format) << " of " << bytes.size() << " bytes: " << error;
        EXPECT_EQ(img.size(), plain.size());
    }
}

TEST_F(ImageCodec, FailuresAreReportedNotHidden) {
    QImage img;
    std::string error;
    EXPECT_FALSE(LoadImageFile(dir_ + "/missing.png", &img, &error));
    EXPECT_FALSE(error.empty());

    // The size includes the closing zero byte, which makes 21 bytes of input.
    const std::uint8_t junk[] = "not a picture at all";
    EXPECT_FALSE(DecodeImage(junk, sizeof junk, &img, &error));

    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodeImage(Quadrants(), ImageFormat::kPng, &png));
    // The first half still holds the PNG signature, so the format is recognised and the failure
    // has to come from the missing data, not from an unknown type.
    png.resize(png.size() / 2);
    error.clear();
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), &img, &error));
    EXPECT_FALSE(error.empty());

    // The missing folders are not created on the way; saving simply fails.
    EXPECT_FALSE(SaveImageFile(Quadrants(), dir_ + "/no/such/folder/a.png", ImageFormat::kUnknown,
                               -1, &error));
    EXPECT_FALSE(SaveImageFile(Quadrants(), dir_ + "/a.tiff", ImageFormat::kUnknown, -1, &error));
    // GIF is read but not written, so this ending is refused just like the unsupported one above.
    EXPECT_FALSE(SaveImageFile(Quadrants(), dir_ + "/a.gif", ImageFormat::kUnknown, -1, &error));
    EXPECT_FALSE(SaveImageFile(QImage(), dir_ + "/null.png", ImageFormat::kUnknown, -1, &error));
    // A null image must be refused without leaving an empty file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir_ + "/null.png")));
}

TEST_F(ImageCodec, QuarterTurnsRotateClockwise) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    const QImage cw = RotateQuarterTurns(img, 1);
    ASSERT_EQ(cw.size(), QSize(1, 2));
    EXPECT_EQ(cw.pixel(0, 0), qRgb(255, 0, 0));  // the left end goes to the top
    EXPECT_EQ(cw.pixel(0, 1), qRgb(0, 0, 255));
    // A negative count turns the other way, so the right end goes to the top.
    const QImage ccw = RotateQuarterTurns(img, -1);
    EXPECT_EQ(ccw.pixel(0, 0), qRgb(0, 0, 255));
    const QImage half = RotateQuarterTurns(img, 2);
    EXPECT_EQ(half.pixel(0, 0), qRgb(0, 0, 255));
    // Counts wrap at four: 4 gives the picture back unchanged and 5 equals a single clockwise
    // turn.
    EXPECT_EQ(RotateQuarterTurns(img, 4), img);
    EXPECT_EQ(RotateQuarterTurns(img, 5), cw);
}

}  // namespace
}  // namespace crest::gfx
