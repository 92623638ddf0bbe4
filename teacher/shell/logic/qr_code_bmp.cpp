#include "shell/qr_code_bmp.h"

#include <glog/logging.h>
#include <qrencode.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "shell/replacing_file.h"

namespace lectern {
namespace {

constexpr int kModulePixels = 8;
constexpr std::uint32_t kHeaderBytes = 54;

struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The whole file: both headers, then the pixels.
std::vector<std::uint8_t> BmpOf(const QRcode& code) {
    const int modules = code.width;
    const std::uint32_t side = static_cast<std::uint32_t>(modules * kModulePixels);
    const std::uint32_t row_bytes = side * 3;
    const std::uint32_t pixel_bytes = row_bytes * side;
    std::vector<std::uint8_t> out(kHeaderBytes + pixel_bytes, 0xFF);
    std::fill(out.begin(), out.begin() + kHeaderBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, kHeaderBytes + pixel_bytes);
    Put32(out, 10, kHeaderBytes);
    Put32(out, 14, 40);
    Put32(out, 18, side);
    Put32(out, 22, static_cast<std::uint32_t>(-static_cast<std::int32_t>(side)));
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if ((code.data[y * modules + x] & 1) == 0) continue;
            for (int dy = 0; dy < kModulePixels; ++dy) {
                const std::size_t row = kHeaderBytes + (y * kModulePixels + dy) * row_bytes;
                std::fill_n(out.begin() + row + x * kModulePixels * 3, kModulePixels * 3, 0);
            }
        }
    }
    return out;
}

}  // namespace

bool GenerateQRCodeBmp(const std::string& text, const std::string& path) {
    std::unique_ptr<QRcode, QrDeleter> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_H, QR_MODE_8, 1));
    if (!code) {
        LOG(ERROR) << "二维码生成失败！";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = BmpOf(*code);
    } catch (const std::bad_alloc&) {
        LOG(ERROR) << "二维码生成失败！ (no memory for the picture)";
        return false;
    }
    ReplacingFile file(path);
    if (!file.ok()) {
        LOG(ERROR) << "二维码生成 打开文件 失败！ " << file.error();
        return false;
    }
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!file.Write(data) || !file.Commit()) {
        LOG(ERROR) << "二维码生成 写入文件 失败！ " << file.error();
        return false;
    }
    return true;
}

}  // namespace lectern
