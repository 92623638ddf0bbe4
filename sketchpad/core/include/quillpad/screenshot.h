#pragma once
// The sketchpad's screenshot: the drawing surface as a BMP file.

#include <string>

#include "platform/gfx/bitmap.h"

namespace quillpad {

// The file SaveScreenShot writes, in the process's current folder.
inline constexpr const char* kScreenShotFile = "Deskpanel.bmp";

// Writes `surface` to `path` (created or truncated) as a 32-bit bottom-up
// BMP: the 14-byte file header, the 40-byte info header, then the pixels.
// Nothing happens for a missing surface; false, with the reason, when the
// file cannot be written.
bool SaveScreenShot(const crest::gfx::Bitmap* surface, const std::string& path = kScreenShotFile,
                    std::string* error = nullptr);

}  // namespace quillpad
