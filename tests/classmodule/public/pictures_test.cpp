// Thumbnails and rotated copies of pictures.
#include <gtest/gtest.h>

#include <QImage>

#include "deskpanel/public.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "platform/gfx/image_codec.h"

namespace deskpanel {
namespace {

// Red and green carry the column and row times 5, so positions stay distinct up to 52 pixels a
// side (51 * 5 = 255). The 30x20 rotation source is well within that.
QImage Picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 5 % 256, y * 5 % 256, 9));
    }
    return image;
}

// The longer side shrinks to 100 and the other follows in proportion, rounded down: 300x7 gives
// 100 by 7 * 100 / 300 = 2. A picture that already fits, such as 80x60, is not enlarged.
TEST(PicturesTest, ThumbnailFitsIntoOneHundredAndSitsBesideThePicture) {
    testing::LogCapture log;
    crest::harness::TempDir dir("dppics");
    struct Case {
        int w, h, tw, th;
    };
    for (const Case& c : std::vector<Case>{{400, 200, 100, 50},
                                           {200, 400, 50, 100},
                                           {150, 150, 100, 100},
                                           {80, 60, 80, 60},
                                           {300, 7, 100, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The path is the same in each round, so a thumbnail left by the round before has to be
        // replaced.
        const std::string path = dir.File("answer.png");
        ASSERT_TRUE(crest::gfx::SaveImageFile(Picture(c.w, c.h), path));
        std::string thumbnail;
        ASSERT_EQ(Public::CreateSmallPic(path, thumbnail), 1);
        EXPECT_EQ(thumbnail, dir.File("answer1.png"));
        QImage small;
        ASSERT_TRUE(crest::gfx::LoadImageFile(thumbnail, &small));
        EXPECT_EQ(small.width(), c.tw);
        EXPECT_EQ(small.height(), c.th);
    }
    std::string untouched = "x";
    EXPECT_EQ(Public::CreateSmallPic(dir.File("missing.png"), untouched), 0);
    // On failure the output name is not touched.
    EXPECT_EQ(untouched, "x");
}

// Direction 1 turns counter-clockwise, 2 clockwise, and 7 stands for an unknown value, which
// copies the picture unturned. Only the last extension is replaced: photo.jpg.bmp becomes
// photo.jpg_temp.png.
TEST(PicturesTest, RotationTurnsAQuarterEitherWayIntoATempPng) {
    crest::harness::TempDir dir("dppics");
    const QImage source = Picture(30, 20);
    const std::string path = dir.File("photo.jpg.bmp");
    ASSERT_TRUE(crest::gfx::SaveImageFile(source, path));
    std::string clsid;
    EXPECT_GE(Public::GetEncoderClsid(clsid), 0);
    EXPECT_EQ(clsid, "image/png");

    for (int direction : {1, 2, 7}) {
        SCOPED_TRACE(direction);
        std::string rotated;
        Public::RotateImageFile(path, direction, rotated);
        EXPECT_EQ(rotated, dir.File("photo.jpg_temp.png"));
        QImage out;
        ASSERT_TRUE(crest::gfx::LoadImageFile(rotated, &out));
        if (direction == 7) {
            EXPECT_EQ(out.size(), source.size());
            EXPECT_EQ(out.pixel(3, 4), source.pixel(3, 4));
            continue;
        }
        ASSERT_EQ(out.width(), 20);
        ASSERT_EQ(out.height(), 30);
        // The loops run over source positions. The corner (0, 0) lands at (0, 29) for direction 1
        // and at (19, 0) for direction 2.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                // Counter-clockwise: (x, y) goes to (y, w-1-x); clockwise: to (h-1-y, x).
                const QPoint to = direction == 1 ? QPoint(y, 29 - x) : QPoint(19 - y, x);
                // The mask drops alpha, so only colours are compared.
                ASSERT_EQ(out.pixel(to) & 0xFFFFFF, source.pixel(x, y) & 0xFFFFFF) << x << "," << y;
            }
        }
    }
    std::string rotated;
    Public::RotateImageFile(dir.File("none.png"), 1, rotated);
    // The name is set even for a missing source, so a filled name does not prove that a picture
    // was written.
    EXPECT_EQ(rotated, dir.File("none_temp.png"));
}

}  // namespace
}  // namespace deskpanel
