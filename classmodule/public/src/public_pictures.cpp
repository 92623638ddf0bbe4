// Public's thumbnails and rotated copies of pictures.
#include <QImage>
#include <QPainter>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "platform/gfx/image_codec.h"

namespace deskpanel {
namespace {

constexpr int kThumbnailSide = 100;
constexpr const char* kPngEncoder = "image/png";

}  // namespace

// A picture that cannot be loaded gives 0 and leaves `thumbnail` unchanged.
int Public::CreateSmallPic(std::string picture, std::string& thumbnail) {
    const RoutineLog log("将一个大图转成小图函数", "CreateSmallPic");
    log.Entry();
    log.Value("大图地址:", picture);
    QImage image;
    if (!crest::gfx::LoadImageFile(picture, &image) || image.isNull()) return 0;
    const double w = image.width();
    const double h = image.height();
    int width = image.width();
    int height = image.height();
    // Pictures are only ever made smaller: 80 by 60 keeps its size. Otherwise the longer side
    // becomes 100 and the other follows the ratio, so 400 by 200 gives 100 by 50 and 200 by 400
    // gives 50 by 100.
    if (w > kThumbnailSide || h > kThumbnailSide) {
        if (w > h) {
            width = kThumbnailSide;
            height = static_cast<int>(kThumbnailSide / (w / h));
        } else {
            width = static_cast<int>(w / h * kThumbnailSide);
            height = kThumbnailSide;
        }
    }
    // Very long, thin pictures round down to nothing: 1000 by 5 gives a height of 0.5, cut to 0,
    // and an image without height could not be created.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    QImage small(width, height, QImage::Format_RGB888);
    if (small.isNull()) return 0;
    // The thumbnail has no alpha channel, so transparent parts of the picture come out white.
    small.fill(Qt::white);
    {
        QPainter painter(&small);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(0, 0, width, height), image);
    }
    const std::size_t dot = picture.rfind('.');
    const std::size_t slash = picture.rfind('/');
    // A dot counts only in the last path part. The path a.b/cat has no extension and becomes
    // a.b/cat1, while a/cat.jpg becomes a/cat1.jpg.
    const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    thumbnail = has_dot ? picture.substr(0, dot) + "1" + picture.substr(dot) : picture + "1";
    log.Value("小图地址:", thumbnail);
    crest::gfx::SaveImageFile(small, thumbnail);
    log.Exit();
    return 1;
}

// Gives the position of the PNG entry, which is 2, and writes its name to `clsid`; a negative
// result would mean that no entry matched.
int Public::GetEncoderClsid(std::string& clsid) {
    // The encoders of the picture library: BMP, JPEG, PNG (in this order).
    static const char* const kEncoders[] = {"image/bmp", "image/jpeg", kPngEncoder};
    for (int i = 0; i < 3; ++i) {
        if (std::string(kEncoders[i]) == kPngEncoder) {
            clsid = kEncoders[i];
            return i;
        }
    }
    return -1;
}

void Public::RotateImageFile(std::string picture, int direction, std::string& rotated) {
    const std::size_t dot = picture.rfind('.');
    // Set before loading, so the caller gets this name even when the picture cannot be read and no
    // file is written. For a/cat.jpg it is a/cat_temp.png.
    rotated = (dot == std::string::npos ? picture : picture.substr(0, dot)) + "_temp.png";
    QImage image;
    if (!crest::gfx::LoadImageFile(picture, &image)) return;
    // Directions 1 and 2 turn by a quarter in opposite senses; any other value saves an unturned
    // PNG copy.
    if (direction == 1) image = crest::gfx::RotateQuarterTurns(image, -1);
    if (direction == 2) image = crest::gfx::RotateQuarterTurns(image, 1);
    std::string encoder;
    if (GetEncoderClsid(encoder) < 0) return;
    crest::gfx::SaveImageFile(image, rotated, crest::gfx::ImageFormat::kPng);
}

}  // namespace deskpanel
