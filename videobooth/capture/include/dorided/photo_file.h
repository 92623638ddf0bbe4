#pragma once
// A photo of a decoded camera picture as an image file.

#include <string>

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace crest::booth {

// The picture (width x height in `format`) as an 8-bit BGR image; empty
// when it cannot be converted. `scaler` caches the conversion between calls
// (may be nullptr); the caller frees it with sws_freeContext.
cv::Mat FrameToBgrImage(const AVFrame& picture, int width, int height, AVPixelFormat format,
                        SwsContext** scaler = nullptr);

// Writes the picture, turned clockwise by `angle` (0, 90, 180 or 270) like
// the screen, to `path`; the file type follows the path's extension. True
// when the file was written.
bool SavePhotoFile(const AVFrame& picture, int width, int height, AVPixelFormat format,
                   const std::string& path, int angle, SwsContext** scaler = nullptr);

}  // namespace crest::booth
