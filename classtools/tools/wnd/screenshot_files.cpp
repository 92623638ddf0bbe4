#include "kitbag/tools/screenshot_files.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kitbag/tools/tool_log.h"
#include "platform/gfx/image_codec.h"

namespace kitbag::tools {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xff);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string ScreenshotFileName(std::chrono::system_clock::time_point when) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch() %
                                                                          std::chrono::seconds(1))
                        .count();
    char name[64];
    std::snprintf(name, sizeof name, "Screenshots_%04d%02d%02d_%02d%02d%02d%03d.jpg",
                  tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms < 0 ? ms + 1000 : ms));
    return name;
}

std::string ScreenshotPath(const std::string& folder, const std::string& name) {
    std::string dir = folder;
    std::replace(dir.begin(), dir.end(), '\\', '/');
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir.empty()) return name;
    return dir + "/" + name;
}

std::vector<std::uint8_t> EncodeScreenshotBmp(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    const std::size_t rowBytes = static_cast<std::size_t>((w * 32 + 31) / 32) * 4;
    const std::size_t pixelBytes = static_cast<std::size_t>(h) * rowBytes;
    std::vector<std::uint8_t> out(54 + pixelBytes, 0);
    Put16(out, 0, 0x4D42);
    Put32(out, 2, static_cast<std::uint32_t>(pixelBytes + 54));
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(w));
    Put32(out, 22, static_cast<std::uint32_t>(h));
    Put16(out, 26, 1);
    Put16(out, 28, 32);
    // Compression, image size, resolutions and colour counts stay 0.
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
        std::uint8_t* row = out.data() + 54 + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            row[4 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
            row[4 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            row[4 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
            row[4 * x + 3] = 0;  // the reserved byte of a screen bitmap
        }
    }
    return out;
}

bool SaveScreenshotFile(const QImage& image, const std::string& path) {
    if (image.isNull() || path.empty()) return false;
    std::error_code ec;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const crest::gfx::ImageFormat format = crest::gfx::FormatFromPath(path);
    if (format == crest::gfx::ImageFormat::kJpeg || format == crest::gfx::ImageFormat::kPng) {
        std::string error;
        if (crest::gfx::SaveImageFile(image.convertToFormat(QImage::Format_RGB32), path, format, -1,
                                      &error))
            return true;
        spdlog::warn("screenshot {} not written: {}", path, error);
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeScreenshotBmp(image);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        spdlog::warn("screenshot {} cannot be created", path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        spdlog::warn("screenshot {} not written whole", path);
        return false;
    }
    return true;
}

QImage CaptureRegion(const QImage& screen, const Box& region, int screenWidth, int screenHeight) {
    if (region.IsEmpty()) {
        WriteToolLog("截图区域错误！");
        return QImage();
    }
    const int left = std::max(0, region.left);
    const int top = std::max(0, region.top);
    const int width = std::min(screenWidth, region.right) - left;
    const int height = std::min(screenHeight, region.bottom) - top;
    if (width <= 0 || height <= 0 || screen.isNull()) return QImage();
    // Parts beyond the picture we have stay black, as an uncovered screen would.
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QRect have = QRect(left, top, width, height) & screen.rect();
    if (!have.isEmpty()) {
        const QImage part = screen.copy(have).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < part.height(); ++y)
            std::copy_n(
                reinterpret_cast<const QRgb*>(part.constScanLine(y)), part.width(),
                reinterpret_cast<QRgb*>(out.scanLine(have.top() - top + y)) + (have.left() - left));
    }
    return out;
}

}  // namespace kitbag::tools
