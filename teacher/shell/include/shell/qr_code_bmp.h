#pragma once
// The QR picture of the tablet pairing: a QR code of a text (any version,
// error correction H, 8-bit mode) written as a 24-bit BMP file, each module
// an 8 x 8 block, black for dark, white otherwise, rows top-down:
//
//   offset  size  field
//   0       2     "BM"
//   2       4     file size = 54 + pixel bytes
//   6       4     reserved, 0
//   10      4     pixel offset, 54
//   14      4     information header size, 40
//   18      4     width = 8 x modules
//   22      4     height = -(8 x modules): rows top-down
//   26      2     planes, 1
//   28      2     bits per pixel, 24
//   30      24    compression, image size, resolutions, colour counts: 0
//   54      ...   pixels, 24 x modules bytes a row (a multiple of 4: no padding)

#include <string>

namespace lectern {

// Writes the picture of `text` (its bytes as given) to `path`. False, with
// the reason logged, when the text cannot be encoded, the pixels cannot be
// had or the file cannot be written; the file is written whole or not at
// all (an older picture stays).
bool GenerateQRCodeBmp(const std::string& text, const std::string& path);

}  // namespace lectern
