// A page drawn from its picture at the shown size leaves the pixels that
// scaling the whole page in place leaves: bitmap pages and pictures with
// and without see-through pixels, at sizes in and out, placed anywhere, cut
// by the target's edge or a clip (where a page scaled only in part may
// round a few pixels another way).

#include <gtest/gtest.h>

#include "drawing/board/page_thumbnails.h"
#include "drawing/board/question_records.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

QImage Pattern(bool alpha) {
    QImage img(200, 120, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y,
                         qPremultiply(qRgba((x * 7) % 256, (y * 11) % 256, (x * y) % 256,
                                            alpha ? (x + y) % 256 : 255)));
    return img;
}

QImage Ground() {
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(200, x % 256, y % 256));
    return img;
}

TEST(PageThumbnailsTest, DrawsWhatScalingThePageInPlaceDraws) {
    enum Kind { kBitmap, kOpaquePicture, kSeeThroughPicture };
    for (Kind kind : {kBitmap, kOpaquePicture, kSeeThroughPicture}) {
        PICTUREPAGE page;
        if (kind == kBitmap)
            page.hBitmap = Pattern(false).convertToFormat(QImage::Format_RGB32);
        else
            page.pImage = std::make_unique<QImage>(Pattern(kind == kSeeThroughPicture));
        PageThumbnails thumbnails;
        const QRect places[] = {{10, 20, 200, 120}, {-30, 5, 220, 132}, {150, 200, 180, 108},
                                {3, 7, 40, 24},     {0, 0, 900, 540},   {50, 60, 220, 132}};
        for (const QRect& at : places) {
            for (const QRect& clip : {QRect(0, 0, 400, 300), QRect(60, 70, 90, 40)}) {
                // The whole page scaled in place on a larger target, then cut.
                const QPoint margin(500, 300);
                QImage big(1400, 900, QImage::Format_ARGB32_Premultiplied);
                big.fill(Qt::black);
                const QImage ground = Ground();
                for (int y = 0; y < 300; ++y)
                    for (int x = 0; x < 400; ++x)
                        big.setPixel(x + margin.x(), y + margin.y(), ground.pixel(x, y));
                {
                    gfx::Canvas dc(&big);
                    const QRect there = at.translated(margin);
                    if (kind == kBitmap)
                        dc.StretchBlt(there, page.hBitmap, QRect(), gfx::RasterOp::kSrcCopy, true);
                    else
                        dc.DrawImage(there, *page.pImage);
                }
                QImage direct = ground;
                const QRect shown = at & clip & direct.rect();
                for (int y = shown.top(); y <= shown.bottom(); ++y)
                    for (int x = shown.left(); x <= shown.right(); ++x)
                        direct.setPixel(x, y, big.pixel(x + margin.x(), y + margin.y()));
                QImage kept = ground;
                thumbnails.Draw(page, kept, at, clip);
                ASSERT_EQ(kept, direct) << "kind " << kind << " at " << at.x() << "," << at.y()
                                        << " " << at.width() << "x" << at.height();
            }
        }
    }
}

}  // namespace
}  // namespace crest::ink
