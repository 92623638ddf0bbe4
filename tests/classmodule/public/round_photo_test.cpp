// The round crop of pupil photos, checked pixel by pixel on generated pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "platform/gfx/image_codec.h"

namespace deskpanel {
namespace {

// Every pixel tells where it came from.
QRgb SourceColour(int x, int y) { return qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256); }

QImage Generated(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, SourceColour(x, y));
    }
    return image;
}

class RoundPhotoTest : public ::testing::TestWithParam<QSize> {
  protected:
    testing::LogCapture log_;
    crest::harness::TempDir dir_{"dpround"};
};

// The circle touches the top and left edges: a landscape picture loses its
// right part, a portrait one its bottom part, and no pixel is scaled.
TEST_P(RoundPhotoTest, CircleShowsTheTopLeftSquareUnscaledAndNothingOutside) {
    const QSize size = GetParam();
    const std::string source = dir_.File("temp.jpg");  // a PNG under the name the download uses
    ASSERT_TRUE(crest::gfx::SaveImageFile(Generated(size.width(), size.height()), source,
                                          crest::gfx::ImageFormat::kPng));
    const std::string target = dir_.File("P1.jpg");
    ASSERT_EQ(Public::GetCircleImage(source, target), 1);
    EXPECT_EQ(crest::harness::ReadFile(target).substr(0, 8), "\x89PNG\r\n\x1a\n");

    QImage round;
    ASSERT_TRUE(crest::gfx::LoadImageFile(target, &round));
    const int side = std::min(size.width(), size.height());
    ASSERT_EQ(round.width(), side);
    ASSERT_EQ(round.height(), side);
    ASSERT_TRUE(round.hasAlphaChannel());
    round = round.convertToFormat(QImage::Format_ARGB32);
    const double r = side / 2.0;
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            const QRgb got = round.pixel(x, y);
            if (d < r - 1.5) {
                ++inside;
                ASSERT_EQ(qAlpha(got), 255) << x << "," << y;
                ASSERT_EQ(got & 0xFFFFFF, SourceColour(x, y) & 0xFFFFFF) << x << "," << y;
            } else if (d > r + 1.5 || (d > r + 0.75 && qAlpha(got) != 0)) {
                ++outside;
                ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
            }
        }
    }
    // Every pixel but a band of about two pixels along the edge was checked.
    const double band = 2 * M_PI * r * 2;
    EXPECT_GT(inside, M_PI * r * r - band);
    EXPECT_GT(outside, side * side - M_PI * r * r - band);
    EXPECT_TRUE(log_.Has("圆形头像路径:" + target));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundPhotoTest,
                         ::testing::Values(QSize(300, 200), QSize(200, 300), QSize(64, 64)));

TEST(RoundPhotoFailureTest, PictureThatCannotBeReadOrWrittenFails) {
    testing::LogCapture log;
    crest::harness::TempDir dir("dpround");
    crest::harness::WriteFile(dir.File("bad.jpg"), "no picture here");
    EXPECT_EQ(Public::GetCircleImage(dir.File("bad.jpg"), dir.File("out.jpg")), 0);
    ASSERT_TRUE(crest::gfx::SaveImageFile(Generated(10, 10), dir.File("ok.png")));
    EXPECT_EQ(Public::GetCircleImage(dir.File("ok.png"), dir.File("none/out.jpg")), 0);
}

}  // namespace
}  // namespace deskpanel
