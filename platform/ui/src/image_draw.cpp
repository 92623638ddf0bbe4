/*
 * Paints an image into a control rectangle as its ImageSpec describes. Masking comes first, then
 * the source and target rectangles are worked out, and the image is drawn in one piece or as a
 * nine grid.
 */
#include "image_draw.h"

namespace crest::ui {

void DrawSkinImage(QPainter& p, const QImage& image, const ImageSpec& spec, const QRect& control) {
    QImage img = image;
    if (spec.mask) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        // Alpha is left out of the comparison, and a matching pixel becomes fully transparent.
        // QImage detaches on write, so the caller's image keeps its pixels.
        const QRgb key = spec.mask->rgb() & 0xffffff;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xffffff) == key) line[x] = 0;
        }
    }
    QRect src = img.rect();
    if (spec.source)
        src = QRect(QPoint(spec.source->l, spec.source->t),
                    QPoint(spec.source->r - 1, spec.source->b - 1)) &
              img.rect();
    QRect dst = control;
    if (spec.dest)
        dst = QRect(control.left() + spec.dest->l, control.top() + spec.dest->t,
                    spec.dest->r - spec.dest->l, spec.dest->b - spec.dest->t);
    if (dst.isEmpty() || src.isEmpty()) return;
    p.save();
    // A fade of 255 keeps the painter's current opacity, and 51 reduces it to a fifth.
    p.setOpacity(p.opacity() * spec.fade / 255.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const Quad c = spec.corner;
    if (c == Quad{}) {
        p.drawImage(dst, img, src);
    } else {
        // Nine grid: corners keep their size, edges stretch one way, the middle both.
        const int sx[4] = {src.left(), src.left() + c.l, src.right() + 1 - c.r, src.right() + 1};
        const int sy[4] = {src.top(), src.top() + c.t, src.bottom() + 1 - c.b, src.bottom() + 1};
        // Boundaries are exclusive ends: a target from 0 to 99 with corners of 10 gives 0, 10, 90,
        // 100, so the pieces cover 0-9, 10-89 and 90-99.
        const int dx[4] = {dst.left(), dst.left() + c.l, dst.right() + 1 - c.r, dst.right() + 1};
        const int dy[4] = {dst.top(), dst.top() + c.t, dst.bottom() + 1 - c.b, dst.bottom() + 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const QRect s(QPoint(sx[i], sy[j]), QPoint(sx[i + 1] - 1, sy[j + 1] - 1));
                const QRect d(QPoint(dx[i], dy[j]), QPoint(dx[i + 1] - 1, dy[j + 1] - 1));
                if (!s.isEmpty() && !d.isEmpty()) p.drawImage(d, img, s);
            }
    }
    p.restore();
}

}  // namespace crest::ui
