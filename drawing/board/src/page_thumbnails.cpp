#include "drawing/board/page_thumbnails.h"

#include <QPainter>
#include <cstring>

#include "drawing/board/question_records.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

// Scaled pictures kept at most, in bytes; past it, those of other pages go.
constexpr qint64 kKeptBytes = qint64{96} << 20;

bool Opaque(const QImage& img) {
    if (!img.hasAlphaChannel()) return true;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

// Copies rows of `from` (placed at `at` on the target) into `shown` of the target.
void CopyPlaced(const QImage& from, QImage& target, const QRect& at, const QRect& shown) {
    const std::size_t bytes = static_cast<std::size_t>(shown.width()) * 4;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        std::memcpy(target.scanLine(y) + static_cast<std::ptrdiff_t>(shown.left()) * 4,
                    from.constScanLine(y - at.top()) +
                        static_cast<std::ptrdiff_t>(shown.left() - at.left()) * 4,
                    bytes);
}

bool Copyable(const QImage& img) {
    const auto f = img.format();
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
}

}  // namespace

const PageThumbnails::Kept& PageThumbnails::Of(const PICTUREPAGE& page, QSize size) {
    const QImage& source = !page.hBitmap.isNull() ? page.hBitmap : *page.pImage;
    Kept& k = kept_[&page];
    const bool scaled = size != source.size();
    if (k.source == source.cacheKey() && k.size == size) return k;
    k.source = source.cacheKey();
    k.size = size;
    k.picture = QImage();
    k.opaque = !page.hBitmap.isNull() || Opaque(source);
    const qint64 bytes = qint64{size.width()} * size.height() * 4;
    if (!scaled || bytes > kKeptBytes || !Copyable(source)) return k;
    for (auto& [other, kept] : kept_) {
        if (bytes_ + bytes <= kKeptBytes) break;
        if (&kept == &k || kept.picture.isNull()) continue;
        bytes_ -= kept.picture.sizeInBytes();
        kept.picture = QImage();
    }
    // The page scaled as the strip's painter scales it, copied over a
    // transparent picture: what blending it or copying it then leaves is
    // what scaling it in place leaves.
    k.picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (k.picture.isNull()) return k;
    k.picture.fill(Qt::transparent);
    gfx::Canvas(&k.picture)
        .StretchBlt(QRect(QPoint(0, 0), size), source, QRect(), gfx::RasterOp::kSrcCopy, true);
    k.opaque = !page.hBitmap.isNull() || Opaque(k.picture);
    bytes_ += k.picture.sizeInBytes();
    return k;
}

void PageThumbnails::Draw(const PICTUREPAGE& page, QImage& target, const QRect& at,
                          const QRect& clip) {
    const bool bitmap = !page.hBitmap.isNull();
    if (!bitmap && (!page.pImage || page.pImage->isNull())) return;
    const QRect shown = at & clip & target.rect();
    if (shown.isEmpty() || !Copyable(target)) return;
    const QImage& source = bitmap ? page.hBitmap : *page.pImage;
    const Kept& k = Of(page, at.size());
    const QImage* from = at.size() == source.size() && Copyable(source) ? &source
                         : !k.picture.isNull()                          ? &k.picture
                                                                        : nullptr;
    if (from == nullptr) {
        // Too big to keep: scaled in place.
        gfx::Canvas dc(&target);
        dc.SetClip(shown);
        if (bitmap)
            dc.StretchBlt(at, source, QRect(), gfx::RasterOp::kSrcCopy, true);
        else
            dc.DrawImage(at, source);
        return;
    }
    // A bitmap page replaces what lies under it; an opaque picture blended
    // over it does too.
    if (k.opaque) return CopyPlaced(*from, target, at, shown);
    QPainter p(&target);
    p.setClipRect(shown);
    p.drawImage(at.topLeft(), *from);
}

void PageThumbnails::Clear() {
    kept_.clear();
    bytes_ = 0;
}

}  // namespace crest::ink
