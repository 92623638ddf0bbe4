// A PNG resource image: loaded once, drawn in its three forms, and empty
// (drawing nothing) when its resource is missing or not a picture.

#include <gtest/gtest.h>

#include <QPainter>
#include <map>

#include "drawing/board/png_cache.h"
#include "drawing/control/tools/png_image.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {
namespace {

std::vector<std::uint8_t> Png(int w, int h, QColor left, QColor right) {
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, left);
    // The right half takes what the left one leaves, so an odd width has no unpainted column: 5
    // splits into 2 and 3.
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    // Painting is ended before the image is encoded, so the picture is complete when it is read.
    p.end();
    std::vector<std::uint8_t> bytes;
    gfx::EncodeImage(img, gfx::ImageFormat::kPng, &bytes);
    return bytes;
}

class PngImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources[1] = Png(10, 4, Qt::red, Qt::blue);
        resources[2] = Png(6, 6, Qt::green, Qt::green);
        resources[3] = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
        SetPngResourceSource([this](int id) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = resources.find(id);
            if (it == resources.end()) return std::nullopt;
            return it->second;
        });
        target.fill(Qt::white);
    }
    // The source captures the fixture, so it is taken out before the fixture is destroyed.
    void TearDown() override { SetPngResourceSource({}); }
    // The mask drops the alpha byte, which lets colours be compared as plain RGB values.
    QRgb At(int x, int y) const { return target.pixel(x, y) & 0xFFFFFF; }

    std::map<int, std::vector<std::uint8_t>> resources;
    QImage target{40, 20, QImage::Format_RGB32};
};

TEST_F(PngImageTest, LoadsOnceAndDrawsInItsThreeForms) {
    CPngImage2 img;
    ASSERT_TRUE(img.LoadFromResource(1));
    // The object already holds a picture, so a second load is refused and the size remains that of
    // the first. After Release the same load succeeds.
    EXPECT_FALSE(img.LoadFromResource(2));
    EXPECT_EQ(img.GetWidth(), 10);
    EXPECT_EQ(img.GetHeight(), 4);
    QPainter p(&target);
    EXPECT_TRUE(img.Draw(p, 0, 0));
    EXPECT_TRUE(img.Draw(p, 20, 0, 5, 4, 5, 0));         // the blue half
    // The 5 x 4 source is stretched to 20 x 8, four times across and twice down, so it covers x 0
    // to 19 and y 10 to 17.
    EXPECT_TRUE(img.Draw(p, 0, 10, 20, 8, 0, 0, 5, 4));  // the red half, stretched
    p.end();
    EXPECT_EQ(At(1, 1), 0xFF0000u);
    EXPECT_EQ(At(8, 1), 0x0000FFu);
    EXPECT_EQ(At(21, 1), 0x0000FFu);
    // The copy at x 20 is 5 wide and ends at 24, so this pixel keeps the background.
    EXPECT_EQ(At(26, 1), 0xFFFFFFu);
    EXPECT_EQ(At(18, 16), 0xFF0000u);
    img.Release();
    EXPECT_TRUE(img.IsNull());
    EXPECT_TRUE(img.LoadFromResource(2));
}

TEST_F(PngImageTest, AMissingOrBadResourceLeavesItEmpty) {
    // Resource 3 exists but does not decode, and 99 is not in the map at all; both must end the
    // same way.
    for (int id : {3, 99}) {
        CPngImage2 img;
        EXPECT_FALSE(img.LoadFromResource(id)) << id;
        EXPECT_TRUE(img.IsNull()) << id;
        EXPECT_EQ(img.GetWidth(), 0) << id;
        EXPECT_EQ(img.GetHeight(), 0) << id;
        QPainter p(&target);
        EXPECT_FALSE(img.Draw(p, 0, 0)) << id;
        EXPECT_FALSE(img.Draw(p, 0, 0, 2, 2, 0, 0)) << id;
        EXPECT_FALSE(img.Draw(p, 0, 0, 2, 2, 0, 0, 1, 1)) << id;
    }
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
}

}  // namespace
}  // namespace crest::ink
