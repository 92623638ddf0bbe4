#pragma once
// Picture files: PNG, JPEG, BMP and GIF read; PNG, JPEG and BMP written.
// Every call reports failure by its result and a reason, never by throwing.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace crest::gfx {

enum class ImageFormat { kUnknown, kPng, kJpeg, kBmp, kGif };

// The most pixels a byte of a compressed picture can describe: one-bit
// pixels at deflate's best ratio (1032 to 1), above what LZW (4096 pixels a
// 12-bit code) or a baseline JPEG can reach.
inline constexpr std::int64_t kMaxPixelsPerByte = 8 * 1032;

// By the file's extension, ignoring case (".jpg" and ".jpeg" are JPEG).
ImageFormat FormatFromPath(const std::string& path);
// By the first bytes of the data.
ImageFormat SniffFormat(const std::uint8_t* data, std::size_t len);
// The encoder's MIME-like name: "image/png", "image/jpeg", "image/bmp", "image/gif".
const char* FormatMime(ImageFormat format);

// Reads a picture of any of the four formats. One that declares more pixels
// than its bytes could fill at the densest coding of its format is refused
// before its pixels are allocated (BMP: see DecodeBmp; PNG, JPEG and GIF:
// more than kMaxPixelsPerByte per byte of the file, a GIF by its logical
// screen as well as its first frame).
bool DecodeImage(const std::uint8_t* data, std::size_t len, QImage* out,
                 std::string* error = nullptr);
// Reads a file of any of the four formats (by content, whatever the name).
bool LoadImageFile(const std::string& path, QImage* out, std::string* error = nullptr);

// quality 0..100 for JPEG, -1 for the default (90). BMP is written at 24
// bits, or 32 when the image has an alpha channel. GIF is not written.
bool EncodeImage(const QImage& image, ImageFormat format, std::vector<std::uint8_t>* out,
                 int quality = -1, std::string* error = nullptr);
// Writes the file in `format`, or by its extension when kUnknown. The file is
// written whole or not at all (temporary file then rename).
bool SaveImageFile(const QImage& image, const std::string& path,
                   ImageFormat format = ImageFormat::kUnknown, int quality = -1,
                   std::string* error = nullptr);

// The image turned clockwise by quarterTurns x 90 degrees (negative: counter-clockwise).
QImage RotateQuarterTurns(const QImage& image, int quarterTurns);

}  // namespace crest::gfx
