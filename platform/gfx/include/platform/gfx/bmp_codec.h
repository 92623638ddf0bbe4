#pragma once
// BMP files of 1, 4, 8, 16, 24 and 32 bits per pixel, read and written by
// hand so every depth and both row orders behave alike on every Qt build.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace crest::gfx {

// Writes `image` as a BMP file of `bits` per pixel (1, 4, 8, 16, 24 or 32).
// At 1, 4 and 8 bits the palette holds the image's own colours when they fit,
// else the image is reduced to a fixed palette. 32 bits keeps the alpha.
// Returns false (and says why in `error`) for another depth or a null image.
bool EncodeBmp(const QImage& image, int bits, std::vector<std::uint8_t>* out,
               std::string* error = nullptr);

// Reads a BMP file (BI_RGB, BI_BITFIELDS at 16/32 bits, RLE4/RLE8, bottom-up or
// top-down). Returns false, with the reason, for truncated or inconsistent
// bytes, and for an RLE stream too short to set every pixel of the declared
// size (at most 255 pixels per two bytes); never reads past `len`.
bool DecodeBmp(const std::uint8_t* data, std::size_t len, QImage* out,
               std::string* error = nullptr);

// The pixels of a DIB: an info header at `data`, its palette, then rows.
// `len` counts from the header; `pixelOffset` is where the rows start
// (0: right after the palette).
bool DecodeDib(const std::uint8_t* data, std::size_t len, std::size_t pixelOffset, QImage* out,
               std::string* error = nullptr);

}  // namespace crest::gfx
