/*
 * Translates the canvas's pen, brush and font values into their Qt counterparts. Each call builds
 * a new Qt object from the current fields, so a changed field takes effect at the next conversion;
 * only the fallback font family is remembered.
 */
#include "platform/gfx/pen.h"

#include <QFontDatabase>

namespace crest::gfx {

QPen Pen::ToQPen() const {
    if (style == PenStyle::kNull) return QPen(Qt::NoPen);
    QPen p(ToQColor(colour, alpha));
    // A width of 0 would be Qt's cosmetic pen, which ignores scaling, so it becomes 1.
    p.setWidthF(width <= 0 ? 1.0 : width);
    switch (style) {
        case PenStyle::kDash:
            p.setStyle(Qt::DashLine);
            break;
        case PenStyle::kDot:
            p.setStyle(Qt::DotLine);
            break;
        case PenStyle::kDashDot:
            p.setStyle(Qt::DashDotLine);
            break;
        default:
            p.setStyle(Qt::SolidLine);
    }
    switch (cap) {
        case PenCap::kFlat:
            p.setCapStyle(Qt::FlatCap);
            break;
        case PenCap::kSquare:
            p.setCapStyle(Qt::SquareCap);
            break;
        default:
            p.setCapStyle(Qt::RoundCap);
    }
    p.setJoinStyle(cap == PenCap::kRound ? Qt::RoundJoin : Qt::MiterJoin);
    return p;
}

QBrush Brush::ToQBrush() const {
    if (null) return QBrush(Qt::NoBrush);
    return QBrush(ToQColor(colour, alpha));
}

// The font list is searched once, at the first call, which must come after the application object
// exists.
QString CjkFallbackFamily() {
    static const QString family = [] {
        for (const QString& f : QFontDatabase::families())
            if (f.contains("WenQuanYi Micro Hei", Qt::CaseInsensitive)) return f;
        return QString("sans-serif");
    }();
    return family;
}

QFont Font::ToQFont() const {
    QFont f;
    const QString fam = QString::fromStdString(family);
    f.setFamilies({fam, CjkFallbackFamily()});
    // Qt rejects pixel sizes of 0 or less, so these become 12.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

}  // namespace crest::gfx
