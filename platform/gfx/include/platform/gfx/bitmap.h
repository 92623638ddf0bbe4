#pragma once
// A bitmap (the stand-in for a DIB section / HBITMAP): 32-bit pixels in a
// QImage, with device-independent bytes in and out.

#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap_headers.h"
#include "platform/gfx/colour.h"

namespace crest::gfx {

class Bitmap {
  public:
    Bitmap() = default;
    // A bitmap of w x h pixels filled with `fill` (opaque).
    Bitmap(int w, int h, ColorRef fill = Rgb(255, 255, 255));
    explicit Bitmap(QImage image);

    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    ColorRef Pixel(int x, int y) const;
    int Alpha(int x, int y) const;
    void SetPixel(int x, int y, ColorRef c, int alpha = 255);
    void Fill(ColorRef c, int alpha = 255);

    // The pixels, ARGB32 premultiplied (QPainter's fast format).
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // The header and the bottom-up pixel rows at 24 or 32 bits, as a DIB
    // holds them. Other depths go through the BMP codec.
    BitmapInfoHeader DibHeader(int bits) const;
    std::vector<std::uint8_t> DibBits(int bits) const;
    // Pixels from a header and its rows (24 or 32 bits, either row order);
    // a null bitmap when the sizes do not fit.
    static Bitmap FromDib(const BitmapInfoHeader& header, const std::uint8_t* bits,
                          std::size_t len);

  private:
    QImage image_;
};

}  // namespace crest::gfx
