#pragma once
// The files of the region screenshot: their names, the 32-bit BMP layout,
// the picture format each extension gets, and cutting a region out of a
// picture of the screen.

#include <QImage>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "kitbag/tools/turn_geometry.h"

namespace kitbag::tools {

// "Screenshots_YYYYMMDD_HHMMSSmmm.jpg" from the local time `when`.
std::string ScreenshotFileName(std::chrono::system_clock::time_point when);

// The folder the caller named joined with a file name. Backslashes in the
// folder are taken as separators.
std::string ScreenshotPath(const std::string& folder, const std::string& name);

// The whole file: the 14-byte file header, a 40-byte info header, then the
// rows bottom-up at 32 bits per pixel.
std::vector<std::uint8_t> EncodeScreenshotBmp(const QImage& image);

// Writes the picture: JPEG data for ".jpg"/".jpeg", PNG data for ".png", and
// the 32-bit BMP for ".bmp" or any other name. Creates missing folders on
// the way. False (and a log line) when the file cannot be written.
bool SaveScreenshotFile(const QImage& image, const std::string& path);

// The part of `screen` (a picture of the screen of `screenWidth` x
// `screenHeight`) inside `region`, as the screen capture copies it: left and
// top raised to 0, right and bottom cut at the screen size. A null image for
// an empty region (logged "截图区域错误！") or one wholly off the screen.
QImage CaptureRegion(const QImage& screen, const Box& region, int screenWidth, int screenHeight);

}  // namespace kitbag::tools
