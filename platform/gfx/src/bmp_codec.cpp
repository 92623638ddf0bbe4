/*
 * Reads and writes BMP data by hand, with straight ARGB32 as the format between file and image.
 * Decoding strips the file header, then checks size, compression, masks, palette and data length
 * in that order before it allocates the picture; RLE data is first expanded to palette indexes.
 * Encoding gathers a palette for the low depths, lays out headers, palette and rows in one zeroed
 * buffer, and fills the rows bottom-up. Failures go through one helper that sets the optional
 * reason and returns false.
 */
#include "platform/gfx/bmp_codec.h"

#include <algorithm>
#include <unordered_map>

#include "platform/gfx/bitmap_headers.h"

namespace crest::gfx {
namespace {

constexpr std::int64_t kMaxSide = 1 << 15;    // refuse absurd sizes before allocating
// The side limit alone would still admit 32768 x 32768; this one holds a decoded picture to 256
// MiB at four bytes a pixel.
constexpr std::int64_t kMaxPixels = 1 << 26;  // 8192 x 8192
// The most pixels two bytes of an RLE4/RLE8 stream can set: one run of 255.
constexpr std::int64_t kMaxRlePixelsPerPair = 255;

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A channel extracted by a bit mask, scaled to 0..255.
struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Finds the lowest set bit and the length of the run of ones above it: 0x03e0 gives shift 5
    // and bits 5. A zero mask must return early, since the search for a set bit would not end.
    explicit MaskChannel(std::uint32_t m = 0) : mask(m) {
        if (m == 0) return;
        while (((m >> shift) & 1u) == 0) ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1u) != 0) ++bits;
    }
    // Returns -1 when there is no mask, which the callers use to tell a missing alpha channel from
    // an alpha of 0. Otherwise the value is scaled with rounding: a 5-bit 16 becomes (16 * 255 +
    // 15) / 31 = 132, and 31 becomes 255.
    int Get(std::uint32_t v) const {
        if (mask == 0) return -1;
        const std::uint32_t raw = (v & mask) >> shift;
        const std::uint32_t max = bits >= 32 ? 0xffffffffu : ((1u << bits) - 1);
        return max == 0 ? 0 : static_cast<int>((raw * 255u + max / 2) / max);
    }
};

// Runs of an RLE4/RLE8 stream into an index buffer of w x h (bottom-up rows
// as in the file). Leftover pixels keep index 0.
bool DecodeRle(const std::uint8_t* p, std::size_t len, int w, int h, int bits,
               std::vector<std::uint8_t>* idx) {
    idx->assign(static_cast<std::size_t>(w) * h, 0);
    std::size_t i = 0;
    int x = 0, y = 0;
    // Pixels past the right edge are dropped, yet x still advances: a long run is cut off and does
    // not wrap into the next row.
    auto put = [&](std::uint8_t v) {
        if (x < w && y < h) (*idx)[static_cast<std::size_t>(y) * w + x] = v;
        ++x;
    };
    while (i < len) {
        if (i + 2 > len) return false;
        const std::uint8_t a = p[i], b = p[i + 1];
        i += 2;
        if (a > 0) {
            // A run repeats one byte. At 4 bits that byte holds two pixels used in turn, high half
            // first: a = 5 with b = 0x12 gives 1, 2, 1, 2, 1.
            for (int k = 0; k < a; ++k)
                put(bits == 8 ? b : static_cast<std::uint8_t>(k % 2 == 0 ? b >> 4 : b & 0x0f));
            continue;
        }
        if (b == 0) {  // end of line
            x = 0;
            ++y;
        } else if (b == 1) {  // end of bitmap
            return true;
        } else if (b == 2) {  // delta
            // Moves the position right and up in the picture without setting pixels; those skipped
            // keep index 0.
            if (i + 2 > len) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {  // absolute run of b pixels
            // Literal pixels are padded to an even number of bytes: 5 pixels at 4 bits take 3
            // bytes, so 4 are consumed. The check covers the padding as well, before a pixel is
            // read.
            const std::size_t bytes = bits == 8 ? b : (b + 1u) / 2;
            const std::size_t padded = (bytes + 1) & ~static_cast<std::size_t>(1);
            if (i + padded > len) return false;
            for (int k = 0; k < b; ++k)
                put(bits == 8 ? p[i + k]
                              : static_cast<std::uint8_t>(k % 2 == 0 ? p[i + k / 2] >> 4
                                                                     : p[i + k / 2] & 0x0f));
            i += padded;
        }
        // Only the escapes above change y, so the runs need no such test. Data after the last row
        // is ignored.
        if (y >= h) return true;
    }
    // A stream that ends between pairs without an end-of-bitmap code is accepted.
    return true;
}

}  // namespace

// Header checks come first because later sizes and offsets are computed from those fields. The
// image is assigned to `out` only on success, so a failed call leaves the caller's picture as it
// was.
bool DecodeDib(const std::uint8_t* data, std::size_t len, std::size_t pixelOffset, QImage* out,
               std::string* error) {
    if (out == nullptr) return Fail(error, "no output image");
    const auto hdr = BitmapInfoHeader::FromBytes(data, len);
    if (!hdr) return Fail(error, "truncated or unknown bitmap info header");
    const int bpp = hdr->bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "unsupported bit count");
    if (hdr->width <= 0 || hdr->height == 0 || hdr->width > kMaxSide ||
        std::abs(static_cast<std::int64_t>(hdr->height)) > kMaxSide)
        return Fail(error, "bad bitmap size");
    const int w = hdr->width;
    const bool topDown = hdr->height < 0;
    // The height is widened before abs, as the lowest 32-bit value cannot be negated in 32 bits.
    const int h = static_cast<int>(std::abs(static_cast<std::int64_t>(hdr->height)));
    const auto comp = hdr->compression;
    const bool rle = comp == kBiRle8 || comp == kBiRle4;
    if (static_cast<std::int64_t>(w) * h > kMaxPixels) return Fail(error, "bitmap too large");
    if ((comp == kBiRle8 && bpp != 8) || (comp == kBiRle4 && bpp != 4) ||
        (comp == kBiBitfields && bpp != 16 && bpp != 32) || comp > kBiBitfields)
        return Fail(error, "unsupported compression");
    // The RLE branch below flips the rows without looking at topDown.
    if (rle && topDown) return Fail(error, "compressed bitmaps cannot be top-down");

    std::size_t pos = hdr->size;
    if (pos > len) return Fail(error, "truncated header");
    MaskChannel red, green, blue, alpha;
    if (comp == kBiBitfields) {
        // The masks follow a 40-byte header, or sit inside a larger one.
        const std::size_t at = BitmapInfoHeader::kSize;
        if (at + 12 > len) return Fail(error, "truncated colour masks");
        red = MaskChannel(Get32(data + at));
        green = MaskChannel(Get32(data + at + 4));
        blue = MaskChannel(Get32(data + at + 8));
        // An alpha mask is taken only from a header of at least 56 bytes, which has room for a
        // fourth mask at offset 52. Without one, pixels come out opaque.
        if (hdr->size >= 56 && at + 16 <= len) alpha = MaskChannel(Get32(data + at + 12));
        // After a 40-byte header the three masks are extra bytes to step over; a larger header
        // already counts them in its size.
        if (hdr->size == BitmapInfoHeader::kSize) pos += 12;
    } else if (bpp == 16) {
        // Uncompressed 16-bit pixels have five bits a channel. The top bit is not read as alpha,
        // so they decode as opaque.
        red = MaskChannel(0x7c00), green = MaskChannel(0x03e0), blue = MaskChannel(0x001f);
    }
    std::vector<QRgb> palette;
    if (bpp <= 8) {
        const std::uint32_t n = hdr->PaletteEntries();
        // The palette must lie within the data before its entries are read; each takes four bytes,
        // stored blue, green, red and one ignored byte.
        if (pos + static_cast<std::size_t>(n) * 4 > len) return Fail(error, "truncated palette");
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint8_t* e = data + pos + k * 4;
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        // Filled up with black to the full size for the depth, so an index beyond the stored
        // entries stays in range: with 3 entries at 4 bits, index 9 reads as black.
        palette.resize(1u << bpp, qRgb(0, 0, 0));
        pos += static_cast<std::size_t>(n) * 4;
    }
    // A given offset replaces the position worked out from header, masks and palette.
    if (pixelOffset != 0) pos = pixelOffset;
    if (pos > len) return Fail(error, "pixel data offset past the end");
    const std::uint8_t* pix = data + pos;
    const std::size_t avail = len - pos;

    const std::uint32_t stride = DibStride(w, bpp);
    // Once this passes, the row loop can read full rows without further bounds checks. The product
    // is 64-bit so it cannot wrap.
    if (!rle && static_cast<std::uint64_t>(stride) * h > avail)
        return Fail(error, "truncated pixel data");
    // A stream too short to set every pixel declares a size its bytes cannot
    // fill: refused before the pixels are allocated, so a few bytes never
    // cost a picture of many megabytes.
    if (rle && static_cast<std::int64_t>(w) * h >
                   kMaxRlePixelsPerPair * static_cast<std::int64_t>(avail / 2))
        return Fail(error, "RLE data too short for the bitmap's size");
    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull()) return Fail(error, "out of memory");
    if (rle) {
        std::vector<std::uint8_t> idx;
        if (!DecodeRle(pix, avail, w, h, bpp, &idx)) return Fail(error, "truncated RLE data");
        for (int y = 0; y < h; ++y) {
            // Row 0 of the index buffer is the bottom of the picture.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(h - 1 - y));
            for (int x = 0; x < w; ++x) line[x] = palette[idx[static_cast<std::size_t>(y) * w + x]];
        }
        *out = img;
        return true;
    }
    // Tracks whether an uncompressed 32-bit pixel has a nonzero fourth byte. One such byte is
    // enough to keep the alpha of the whole picture as stored.
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = pix + static_cast<std::size_t>(topDown ? y : h - 1 - y) * stride;
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
                case 1:
                    // The leftmost pixel sits in the highest bit: x = 0 shifts by 7, x = 7 by 0.
                    line[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    line[x] = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0f];
                    break;
                case 8:
                    line[x] = palette[row[x]];
                    break;
                case 16: {
                    const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                    const int a = alpha.Get(v);
                    line[x] = qRgba(red.Get(v), green.Get(v), blue.Get(v), a < 0 ? 255 : a);
                    break;
                }
                case 24:
                    line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                default: {
                    const std::uint8_t* p = row + 4 * x;
                    if (comp == kBiBitfields) {
                        const std::uint32_t v = Get32(p);
                        const int a = alpha.Get(v);
                        line[x] = qRgba(red.Get(v), green.Get(v), blue.Get(v), a < 0 ? 255 : a);
                    } else {
                        line[x] = qRgba(p[2], p[1], p[0], p[3]);
                        anyAlpha = anyAlpha || p[3] != 0;
                    }
                }
            }
        }
    }
    // A 32-bit BI_RGB bitmap whose fourth bytes are all zero carries no alpha.
    if (bpp == 32 && comp == kBiRgb && !anyAlpha) {
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) line[x] |= 0xff000000u;
        }
    }
    *out = img;
    return true;
}

bool DecodeBmp(const std::uint8_t* data, std::size_t len, QImage* out, std::string* error) {
    const auto file = BitmapFileHeader::FromBytes(data, len);
    if (!file) return Fail(error, "not a BMP file");
    if (file->offBits != 0 && file->offBits < BitmapFileHeader::kSize)
        return Fail(error, "pixel offset inside the file header");
    // The file counts the offset from its own start, DecodeDib from the info header: 54 becomes
    // 40. Zero is passed on and means right after the palette. The length cannot underflow below,
    // since parsing the file header required 14 bytes.
    const std::size_t off = file->offBits == 0 ? 0 : file->offBits - BitmapFileHeader::kSize;
    return DecodeDib(data + BitmapFileHeader::kSize, len - BitmapFileHeader::kSize, off, out,
                     error);
}

namespace {

// The colours used when an image has too many of its own. At 8 bits a 6 x 6 x 6 colour cube in
// steps of 51 takes 216 entries, and 40 greys from 4 to 238 bring it to 256.
std::vector<QRgb> FixedPalette(int bits) {
    std::vector<QRgb> p;
    if (bits == 1) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    if (bits == 4) {
        const int v[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                              {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (auto& c : v) p.push_back(qRgb(c[0], c[1], c[2]));
        return p;
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int k = 0; k < 40; ++k) {
        const int v = 4 + k * 6;
        p.push_back(qRgb(v, v, v));
    }
    return p;
}

// Index of the entry with the least squared RGB distance; alpha is ignored. A negative bestD means
// nothing has been compared yet, and on a tie the earlier entry wins.
int Nearest(const std::vector<QRgb>& palette, QRgb c) {
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                   db = qBlue(c) - qBlue(palette[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

void Put16(std::vector<std::uint8_t>& o, std::size_t at, std::uint16_t v) {
    o[at] = static_cast<std::uint8_t>(v);
    o[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// The work runs in a fixed order: the palette must be final before the offsets, and the offsets
// before the buffer is sized and filled. `out` is not touched until the checks have passed.
bool EncodeBmp(const QImage& image, int bits, std::vector<std::uint8_t>* out, std::string* error) {
    if (out == nullptr) return Fail(error, "no output buffer");
    if (image.isNull()) return Fail(error, "null image");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(error, "unsupported bit count");
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();

    std::vector<QRgb> palette;
    std::unordered_map<QRgb, int> index;
    if (bits <= 8) {
        const std::size_t cap = 1u << bits;
        bool fits = true;
        for (int y = 0; y < h && fits; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // Alpha is forced to opaque, so colours that differ only in alpha share one entry.
                // The lookup while writing pixels builds its key the same way.
                const QRgb c = line[x] | 0xff000000u;
                if (index.count(c)) continue;
                // The table is full and one more colour has turned up, such as the 17th at 4 bits.
                // The break leaves only this row; `fits` in the outer condition stops the scan.
                if (palette.size() == cap) {
                    fits = false;
                    break;
                }
                index[c] = static_cast<int>(palette.size());
                palette.push_back(c);
            }
        }
        if (!fits) {
            palette = FixedPalette(bits);
            // The old numbers point into the discarded palette. The emptied map then serves as a
            // cache of nearest matches.
            index.clear();
        }
    }

    const std::uint32_t stride = DibStride(w, bits);
    const std::size_t paletteBytes = palette.size() * 4;
    const std::size_t offBits = BitmapFileHeader::kSize + BitmapInfoHeader::kSize + paletteBytes;
    const std::size_t total = offBits + static_cast<std::size_t>(stride) * h;
    // The size and offset fields of the header are 32 bits wide.
    if (total > 0xffffffffu) return Fail(error, "image too large for a BMP file");

    BitmapFileHeader fh;
    fh.size = static_cast<std::uint32_t>(total);
    fh.offBits = static_cast<std::uint32_t>(offBits);
    BitmapInfoHeader ih;
    ih.width = w;
    ih.height = h;
    ih.bitCount = static_cast<std::uint16_t>(bits);
    ih.sizeImage = stride * static_cast<std::uint32_t>(h);
    ih.xPelsPerMeter = ih.yPelsPerMeter = 3780;  // 96 dpi
    // Only the colours in use are stored: 3 colours at 4 bits give a 12-byte palette and pixels at
    // offset 66. Above 8 bits the palette is empty and this is 0.
    ih.clrUsed = static_cast<std::uint32_t>(palette.size());

    // Zeroing matters: row padding and the fourth palette bytes are never written, and the 1-bit
    // and 4-bit pixels are ORed into place.
    out->assign(total, 0);
    const auto f = fh.ToBytes();
    const auto i = ih.ToBytes();
    std::copy(f.begin(), f.end(), out->begin());
    std::copy(i.begin(), i.end(), out->begin() + BitmapFileHeader::kSize);
    std::size_t at = BitmapFileHeader::kSize + BitmapInfoHeader::kSize;
    for (QRgb c : palette) {
        (*out)[at] = static_cast<std::uint8_t>(qBlue(c));
        (*out)[at + 1] = static_cast<std::uint8_t>(qGreen(c));
        (*out)[at + 2] = static_cast<std::uint8_t>(qRed(c));
        at += 4;
    }
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const std::size_t row = offBits + static_cast<std::size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (bits <= 8) {
                const QRgb key = c | 0xff000000u;
                auto it = index.find(key);
                // With the image's own palette the key is always found. With the fixed one, the
                // nearest entry is searched once per distinct colour and then remembered.
                const int k = it != index.end() ? it->second : (index[key] = Nearest(palette, key));
                // At 4 bits the left pixel takes the high half, so indexes 3 and 10 make 0x3A. At
                // 1 bit only index 1 needs a write, from the highest bit down.
                if (bits == 8) {
                    (*out)[row + x] = static_cast<std::uint8_t>(k);
                } else if (bits == 4) {
                    (*out)[row + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? k << 4 : k);
                } else if (k != 0) {
                    (*out)[row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            } else if (bits == 16) {
                // Keeps the top five bits of each channel and leaves bit 15 clear: 200 is stored
                // as 25, which the decoder scales back to 206.
                Put16(*out, row + 2 * x,
                      static_cast<std::uint16_t>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) |
                                                 (qBlue(c) >> 3)));
            } else {
                std::uint8_t* p = out->data() + row + x * (bits / 8);
                p[0] = static_cast<std::uint8_t>(qBlue(c));
                p[1] = static_cast<std::uint8_t>(qGreen(c));
                p[2] = static_cast<std::uint8_t>(qRed(c));
                if (bits == 32) p[3] = static_cast<std::uint8_t>(qAlpha(c));
            }
        }
    }
    return true;
}

}  // namespace crest::gfx
