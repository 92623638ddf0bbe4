/*
 * Draws GDI-style shapes, text and image copies onto a QImage that the canvas points to but does
 * not own. Most calls hand a small lambda to Paint, which opens a short-lived painter and loads it
 * with the canvas's pen, brush, clip and compositing mode. Calls with rules of their own, such as
 * Clear and AlphaBlend, open a painter themselves. Raster operations that combine source and
 * target bits are worked out pixel by pixel in BitBlt, on 32-bit scan lines, which is why the
 * constructor settles the target's format first.
 */
#include "platform/gfx/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace crest::gfx {
namespace {

QPainter::CompositionMode ToQt(Compositing c) {
    switch (c) {
        case Compositing::kSourceCopy:
            return QPainter::CompositionMode_Source;
        case Compositing::kClear:
            return QPainter::CompositionMode_Clear;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Where flags conflict, centring beats right or bottom alignment and single-line beats word wrap.
// The calc-rect and ellipsis flags have no Qt counterpart here; DrawText acts on them itself.
int QtTextFlags(std::uint32_t f) {
    int q = 0;
    q |= (f & kDtCenter) ? Qt::AlignHCenter : (f & kDtRight) ? Qt::AlignRight : Qt::AlignLeft;
    q |= (f & kDtVCenter) ? Qt::AlignVCenter : (f & kDtBottom) ? Qt::AlignBottom : Qt::AlignTop;
    if (f & kDtSingleLine)
        q |= Qt::TextSingleLine;
    else if (f & kDtWordBreak)
        q |= Qt::TextWordWrap;
    if (f & kDtNoClip) q |= Qt::TextDontClip;
    return q;
}

// Combines one premultiplied source and target pixel. An operation without a case of its own,
// plain copy included, gives the source pixel unchanged.
QRgb RasterPixel(RasterOp op, QRgb s, QRgb d) {
    std::uint32_t rgb;
    // Alpha is worked out apart from the colour because the bit operators spoil it: XOR of two
    // opaque pixels would leave alpha 0. The more opaque of the two pixels wins unless a case
    // below sets its own.
    int a = std::max(qAlpha(s), qAlpha(d));
    switch (op) {
        case RasterOp::kSrcAnd:
            rgb = s & d;
            break;
        case RasterOp::kSrcPaint:
            rgb = s | d;
            break;
        case RasterOp::kSrcInvert:
            rgb = s ^ d;
            break;
        case RasterOp::kNotSrcCopy:
            rgb = ~s, a = qAlpha(s);
            break;
        case RasterOp::kDstInvert:
            rgb = ~d, a = qAlpha(d);
            break;
        case RasterOp::kBlackness:
            rgb = 0, a = 255;
            break;
        case RasterOp::kWhiteness:
            rgb = 0xffffff, a = 255;
            break;
        default:
            return s;
    }
    rgb &= 0xffffff;
    if (a < 255) {  // keep the premultiplied invariant: no channel above alpha
        // Inverting a fully transparent source gives colour 0xffffff with alpha 0; the cut brings
        // it back to 0, so the pixel stays transparent. With alpha 128 a channel of 255 becomes
        // 128.
        const int r = std::min<int>((rgb >> 16) & 0xff, a), g = std::min<int>((rgb >> 8) & 0xff, a),
                  b = std::min<int>(rgb & 0xff, a);
        rgb = (r << 16) | (g << 8) | b;
    }
    return (static_cast<QRgb>(a) << 24) | rgb;
}

}  // namespace

// The caller's own image is converted in place, so it may change format here, and it must outlive
// the canvas. The three formats let through all hold one QRgb per pixel, which the scan-line code
// in BitBlt needs.
Canvas::Canvas(QImage* target) : target_(target) {
    const auto f = target_->format();
    if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32 &&
        f != QImage::Format_ARGB32 && !target_->isNull())
        *target_ = target_->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The painter is set up afresh on each call, so nothing a lambda changes on it leaks into the next
// drawing. It is closed on return, which leaves BitBlt free to replace or write the image
// directly.
void Canvas::Paint(const std::function<void(QPainter&)>& draw, bool withPen, bool withBrush) {
    if (target_->isNull()) return;
    QPainter p(target_);
    p.setRenderHint(QPainter::Antialiasing, antialias_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setCompositionMode(ToQt(compositing_));
    if (clip_) p.setClipRect(*clip_);
    p.setPen(withPen ? pen_.ToQPen() : QPen(Qt::NoPen));
    p.setBrush(withBrush ? brush_.ToQBrush() : QBrush(Qt::NoBrush));
    draw(p);
}

// The current position moves on even when nothing could be drawn.
void Canvas::LineTo(double x, double y) {
    Line(current_, QPointF(x, y));
    current_ = QPointF(x, y);
}

void Canvas::Line(QPointF from, QPointF to) {
    Paint([&](QPainter& p) { p.drawLine(from, to); }, true, false);
}

// The current position ends at the last point; with fewer than two points it stays where it was.
void Canvas::Polyline(const std::vector<QPointF>& pts) {
    if (pts.size() < 2) return;
    Paint([&](QPainter& p) { p.drawPolyline(pts.data(), static_cast<int>(pts.size())); }, true,
          false);
    current_ = pts.back();
}

void Canvas::Polygon(const std::vector<QPointF>& pts) {
    if (pts.size() < 3) return;
    Paint([&](QPainter& p) { p.drawPolygon(pts.data(), static_cast<int>(pts.size())); }, true,
          true);
}

namespace {
// The outline of a GDI rectangle (right and bottom excluded) for a pen of width w.
QRectF Inset(const QRect& r, int w) {
    // Qt centres a stroke on its path, so the path moves in by half the pen. A 10x10 rectangle at
    // 0,0 with pen width 3 gives a path from 1.5 to 8.5, whose stroke covers exactly 0 to 10.
    // Width 0 counts as 1.
    const double h = std::max(1, w) / 2.0;
    return QRectF(r.x() + h, r.y() + h, r.width() - 2 * h, r.height() - 2 * h);
}
}  // namespace

void Canvas::Rectangle(const QRect& rect) {
    Paint(
        [&](QPainter& p) {
            // The fill covers the whole rectangle without a pen, then the outline goes over it.
            // The order matters: filling last would paint over the border.
            p.setPen(Qt::NoPen);
            p.drawRect(rect);
            p.setPen(pen_.ToQPen());
            p.setBrush(Qt::NoBrush);
            if (pen_.style != PenStyle::kNull) p.drawRect(Inset(rect, pen_.width));
        },
        true, true);
}

void Canvas::RoundRect(const QRect& rect, int rx, int ry) {
    // The corner sizes are full ellipse axes while Qt wants radii, so rx 10 gives a radius of 5.
    Paint([&](QPainter& p) { p.drawRoundedRect(Inset(rect, pen_.width), rx / 2.0, ry / 2.0); },
          true, true);
}

void Canvas::Ellipse(const QRect& rect) {
    Paint([&](QPainter& p) { p.drawEllipse(Inset(rect, pen_.width)); }, true, true);
}

void Canvas::FillRect(const QRect& rect, const Brush& brush) {
    if (brush.null) return;
    // The brush is passed to fillRect directly, so the canvas's own pen and brush play no part,
    // but its clip and compositing mode still do.
    Paint([&](QPainter& p) { p.fillRect(rect, brush.ToQBrush()); }, false, false);
}

void Canvas::FillSolid(const QRect& rect, ColorRef c, int alpha) {
    FillRect(rect, Brush::Solid(c, alpha));
}

// Ignores the canvas's clip and compositing mode. Source mode is needed because transparent
// blended over a pixel would change nothing. An empty rectangle means the whole target.
void Canvas::Clear(const QRect& rect) {
    if (target_->isNull()) return;
    QPainter p(target_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect.isEmpty() ? target_->rect() : rect, Qt::transparent);
}

// Returns the height of the laid-out text, or 0 without a rectangle. With kDtCalcRect it only
// measures and writes the size back into the rectangle.
int Canvas::DrawText(const std::string& utf8, QRect* rect, std::uint32_t flags) {
    if (rect == nullptr) return 0;
    const QFont font = font_.ToQFont();
    const QFontMetrics fm(font);
    QString text = QString::fromStdString(utf8);
    const bool oneLine = (flags & kDtSingleLine) || !(flags & kDtWordBreak);
    if ((flags & kDtEndEllipsis) && oneLine) {
        // Elision works on a single line, so each line is shortened on its own and the text joined
        // again. This comes before measuring, so the bounds fit the text really drawn.
        QStringList lines = text.split('\n');
        for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, rect->width());
        text = lines.join('\n');
    }
    const int qflags = QtTextFlags(flags);
    const QRect bounds = fm.boundingRect(*rect, qflags, text);
    if (flags & kDtCalcRect) {
        // Wrapped text keeps the width it was wrapped to and only the height changes; otherwise
        // both change. The top-left corner stays put.
        if (flags & kDtWordBreak)
            rect->setHeight(bounds.height());
        else
            rect->setSize(bounds.size());
        return bounds.height();
    }
    Paint(
        [&](QPainter& p) {
            p.setFont(font);
            // The background goes behind the text's bounds only, and never past the rectangle,
            // even when the text itself may overflow with kDtNoClip.
            if (!bkTransparent_) p.fillRect(bounds & *rect, ToQColor(bkColour_));
            p.setPen(ToQColor(textColour_, textAlpha_));
            p.drawText(*rect, qflags, text);
        },
        false, false);
    return bounds.height();
}

// The height is that of the font's line whatever the text, so an empty string is 0 wide but still
// a line high.
QSize Canvas::MeasureText(const std::string& utf8) const {
    const QFontMetrics fm(font_.ToQFont());
    return QSize(fm.horizontalAdvance(QString::fromStdString(utf8)), fm.height());
}

void Canvas::BitBlt(const QRect& dst, const QImage& src, QPoint srcPos, RasterOp op) {
    if (target_->isNull() || dst.isEmpty()) return;
    // A plain copy under a clip goes on to the pixel loop, where the area is cut to the clip.
    if (op == RasterOp::kSrcOver || ((op == RasterOp::kSrcCopy) && !clip_)) {
        QPainter p(target_);
        p.setCompositionMode(op == RasterOp::kSrcOver ? QPainter::CompositionMode_SourceOver
                                                      : QPainter::CompositionMode_Source);
        p.drawImage(dst.topLeft(), src, QRect(srcPos, dst.size()));
        return;
    }
    const QImage s = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // These three operations never look at the source, so they fill the whole area even where the
    // source does not reach, or when it is null.
    const bool needsSource =
        op != RasterOp::kDstInvert && op != RasterOp::kBlackness && op != RasterOp::kWhiteness;
    // RasterPixel works on premultiplied values, so a straight-alpha target must change format
    // before its scan lines are taken.
    if (target_->format() == QImage::Format_ARGB32)
        *target_ = target_->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // QRect's bottom and right are inclusive, hence <= in the loops; an empty intersection runs
    // neither.
    QRect area = dst & target_->rect();
    if (clip_) area &= *clip_;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int sy = srcPos.y() + (y - dst.top());
        if (needsSource && (sy < 0 || sy >= s.height())) continue;
        auto* d = reinterpret_cast<QRgb*>(target_->scanLine(y));
        const auto* sl = needsSource ? reinterpret_cast<const QRgb*>(s.constScanLine(sy)) : nullptr;
        for (int x = area.left(); x <= area.right(); ++x) {
            // With dst starting at x 10 and srcPos.x 3, target column 12 reads source column 5.
            // Columns outside the source leave the target as it is.
            const int sx = srcPos.x() + (x - dst.left());
            if (needsSource && (sx < 0 || sx >= s.width())) continue;
            d[x] = RasterPixel(op, sl ? sl[sx] : 0, d[x]);
        }
    }
}

void Canvas::StretchBlt(const QRect& dst, const QImage& src, const QRect& srcRect, RasterOp op,
                        bool smooth) {
    if (src.isNull() || dst.isEmpty()) return;
    // An empty source rectangle stands for the whole image.
    const QRect from = srcRect.isEmpty() ? src.rect() : srcRect;
    if (op == RasterOp::kSrcOver || op == RasterOp::kSrcCopy) {
        Paint(
            [&](QPainter& p) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
                // A plain copy replaces target pixels, alpha included; kSrcOver keeps the canvas's
                // compositing mode set by Paint.
                if (op == RasterOp::kSrcCopy)
                    p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(dst, src, from);
            },
            false, false);
        return;
    }
    // Other operations need one source pixel per target pixel, so the source is scaled to the
    // target size first and BitBlt then runs from its corner.
    const QImage part =
        src.copy(from).scaled(dst.size(), Qt::IgnoreAspectRatio,
                              smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    BitBlt(dst, part, QPoint(0, 0), op);
}

void Canvas::TransparentBlt(const QRect& dst, const QImage& src, const QRect& srcRect,
                            ColorRef key) {
    if (src.isNull() || dst.isEmpty()) return;
    const QRect from = srcRect.isEmpty() ? src.rect() : srcRect;
    // Nearest-pixel scaling, so no blended pixel escapes the key.
    const QImage part = ApplyColourKey(
        src.copy(from).scaled(dst.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), key);
    QPainter p(target_);
    if (clip_) p.setClipRect(*clip_);
    p.drawImage(dst.topLeft(), part);
}

void Canvas::AlphaBlend(const QRect& dst, const QImage& src, const QRect& srcRect,
                        int constantAlpha) {
    if (src.isNull() || dst.isEmpty()) return;
    QPainter p(target_);
    if (clip_) p.setClipRect(*clip_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The constant multiplies each pixel's own alpha: 300 is cut to 255 and leaves it as it is, 0
    // draws nothing.
    p.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    p.drawImage(dst, src, srcRect.isEmpty() ? src.rect() : srcRect);
}

QImage ApplyColourKey(const QImage& src, ColorRef key) {
    // Straight alpha, so that translucent pixels are compared by their real colour. Taking the
    // scan lines for writing detaches the copy, so src is never changed.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so a pixel matches the key however transparent it is.
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xffffff;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xffffff) == k) line[x] = 0;
    }
    return out;
}

// Gives opaque white where the colour matches the key and opaque black elsewhere.
QImage MaskFromColourKey(const QImage& src, ColorRef key) {
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xffffff;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0xffffff) == k ? 0xffffffffu : 0xff000000u;
    }
    return out;
}

std::string ElideText(const std::string& text, const Font& font, int width) {
    const QFontMetrics fm(font.ToQFont());
    return fm.elidedText(QString::fromStdString(text), Qt::ElideRight, width).toStdString();
}

}  // namespace crest::gfx
