/*
 * Holds a decoded picture together with the file bytes it came from, and draws it on a canvas.
 * Load and SetPicture replace both and then call TakeSizes, so the size Render falls back on
 * matches the new picture.
 */
#include "drawing/board/wb_viewer.h"

#include <QRect>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink {

// Both conversions add half the divisor to round to nearest: at 96 dpi, 100 pixels give 254048 /
// 96 = 2646 himetric, which gives 255286 / 2540 = 100 pixels again.
void CWBViewer::TakeSizes() {
    // himetric from the pixels at the screen resolution, then back, as a
    // picture object reports them.
    auto toHimetric = [](int px) { return (px * 2540 + kScreenDpi / 2) / kScreenDpi; };
    auto toPixels = [](int hm) { return (kScreenDpi * hm + 1270) / 2540; };
    m_szHimetric = {toHimetric(picture_.width()), toHimetric(picture_.height())};
    m_szPixels = {toPixels(m_szHimetric.cx), toPixels(m_szHimetric.cy)};
}

bool CWBViewer::Load(const std::string& path) {
    // Dropped before anything can fail, so after a failed load Render returns false and FileImage
    // returns no bytes.
    picture_ = QImage();
    source_.clear();
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    QImage image;
    if (!gfx::DecodeImage(bytes.data(), bytes.size(), &image) || image.isNull()) return false;
    picture_ = std::move(image);
    source_ = std::move(bytes);
    TakeSizes();
    m_strPath = path;
    return true;
}

void CWBViewer::SetPicture(QImage picture, std::vector<std::uint8_t> fileBytes) {
    // A null picture is ignored and the current one stays.
    if (picture.isNull()) return;
    picture_ = std::move(picture);
    source_ = std::move(fileBytes);
    TakeSizes();
}

bool CWBViewer::Render(gfx::Canvas* dc, int x, int y, int cx, int cy) const {
    if (picture_.isNull() || dc == nullptr) return false;
    // -1 stands for the picture's own size, for width and height separately.
    if (cx == -1) cx = m_szPixels.cx;
    if (cy == -1) cy = m_szPixels.cy;
    dc->DrawImage(QRect(x, y, cx, cy), picture_);
    return true;
}

std::vector<std::uint8_t> CWBViewer::FileImage() const {
    if (picture_.isNull()) return {};
    // The original bytes go back unchanged; only a picture set without bytes is encoded, as BMP.
    if (!source_.empty()) return source_;
    std::vector<std::uint8_t> bytes;
    if (!gfx::EncodeImage(picture_, gfx::ImageFormat::kBmp, &bytes)) return {};
    return bytes;
}

}  // namespace crest::ink
