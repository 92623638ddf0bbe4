/*
 * Keeps a picture in a premultiplied ARGB32 QImage and moves it to and from the raw rows of a DIB.
 * Both constructors bring the pixels to that format. Export first converts to straight ARGB32, so
 * the bytes carry colours not yet multiplied by alpha; import fills a straight ARGB32 image and
 * leaves the premultiplying to the QImage constructor.
 */
#include "platform/gfx/bitmap.h"

#include <cstring>

namespace crest::gfx {

Bitmap::Bitmap(int w, int h, ColorRef fill)
    : image_(w > 0 && h > 0 ? QImage(w, h, QImage::Format_ARGB32_Premultiplied) : QImage()) {
    if (!image_.isNull()) Fill(fill);
}

Bitmap::Bitmap(QImage image) : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

ColorRef Bitmap::Pixel(int x, int y) const {
    // A point outside the image reads as 0, the same value as black, so the result alone cannot
    // tell the two apart.
    if (!image_.valid(x, y)) return 0;
    return FromQColor(image_.pixelColor(x, y));
}

int Bitmap::Alpha(int x, int y) const {
    return image_.valid(x, y) ? qAlpha(image_.pixel(x, y)) : 0;
}

void Bitmap::SetPixel(int x, int y, ColorRef c, int alpha) {
    if (image_.valid(x, y)) image_.setPixelColor(x, y, ToQColor(c, alpha));
}

void Bitmap::Fill(ColorRef c, int alpha) { image_.fill(ToQColor(c, alpha)); }

BitmapInfoHeader Bitmap::DibHeader(int bits) const {
    BitmapInfoHeader h;
    h.width = Width();
    h.height = Height();
    h.bitCount = static_cast<std::uint16_t>(bits);
    h.sizeImage = DibStride(Width(), bits) * static_cast<std::uint32_t>(Height());
    return h;
}

std::vector<std::uint8_t> Bitmap::DibBits(int bits) const {
    if (IsNull() || (bits != 24 && bits != 32)) return {};
    const QImage src = image_.convertToFormat(QImage::Format_ARGB32);
    const std::uint32_t stride = DibStride(Width(), bits);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * Height(), 0);
    for (int y = 0; y < Height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        // DIB rows run bottom-up: in a bitmap 3 high, image row 0 is written at row 2 of the
        // buffer.
        std::uint8_t* row = out.data() + static_cast<std::size_t>(Height() - 1 - y) * stride;
        for (int x = 0; x < Width(); ++x) {
            std::uint8_t* p = row + x * (bits / 8);
            p[0] = static_cast<std::uint8_t>(qBlue(line[x]));
            p[1] = static_cast<std::uint8_t>(qGreen(line[x]));
            p[2] = static_cast<std::uint8_t>(qRed(line[x]));
            if (bits == 32) p[3] = static_cast<std::uint8_t>(qAlpha(line[x]));
        }
    }
    return out;
}

Bitmap Bitmap::FromDib(const BitmapInfoHeader& header, const std::uint8_t* bits, std::size_t len) {
    const int bpp = header.bitCount;
    if ((bpp != 24 && bpp != 32) || header.width <= 0 || header.height == 0 || bits == nullptr)
        return Bitmap();
    // Widened before negating, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t h =
        header.height < 0 ? -static_cast<std::int64_t>(header.height) : header.height;
    const std::uint32_t stride = header.Stride();
    // Tested before the image is allocated. A huge width can wrap the 32-bit stride, but the width
    // limit rejects it here, and the 64-bit product is compared with the bytes given.
    if (h > 1 << 16 || header.width > 1 << 16 ||
        static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(h) > len)
        return Bitmap();
    QImage img(header.width, static_cast<int>(h), QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const std::int64_t srcRow = header.height > 0 ? h - 1 - y : y;
        const std::uint8_t* row = bits + srcRow * stride;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < header.width; ++x) {
            const std::uint8_t* p = row + x * (bpp / 8);
            line[x] = qRgba(p[2], p[1], p[0], bpp == 32 ? p[3] : 255);
        }
    }
    return Bitmap(img);
}

}  // namespace crest::gfx
