#pragma once
// The board's background picture: a BMP file of any depth and row order.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

namespace crest::ink {

struct BoardBackground {
    QImage picture;  // 32-bit pixels; null when nothing was loaded
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // as the file stores it (1, 4, 8, 16, 24 or 32)
};

// Files above this size are refused before they are read.
inline constexpr std::size_t kMaxBackgroundFileBytes = 256u << 20;

// Reads the BMP file at `path`. False, with the reason, for a missing,
// oversized, truncated or inconsistent file; `out` is left alone then.
bool LoadBitmapFile(const std::string& path, BoardBackground* out, std::string* error = nullptr);
// The same over a file's bytes (a downloaded picture's among them).
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t len, BoardBackground* out,
                      std::string* error = nullptr);

}  // namespace crest::ink
