/*
 * Sets the rules by which a stored stroke becomes pixels, and the two facts the kept pictures rest
 * on: the area a stroke can reach and a fingerprint of its content. PaintRecord, RecordArea and
 * Fingerprint must stay in step. An area too small leaves old pixels behind after an undo, and a
 * field left out of the fingerprint makes two different strokes pass for the same.
 */
#include "quillpad/stroke_paint.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/pen.h"

namespace quillpad {
namespace {

namespace gfx = crest::gfx;

// How far an antialiased pen of `width` writes from its path.
int Reach(int width) { return std::max(width, 1) / 2 + 2; }

// The order of the values counts, so the same points in another order give another fingerprint.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

}  // namespace

// Corners may come in any order, and a flat box gets a side of 1: (30, 10) and (10, 10) give left
// 10, top 10, width 20, height 1.
QRectF BoxOf(int x1, int y1, int x2, int y2) {
    const int w = std::abs(x1 - x2), h = std::abs(y1 - y2);
    return QRectF(std::min(x1, x2), std::min(y1, y2), w == 0 ? 1 : w, h == 0 ? 1 : h);
}

// Another shape name paints nothing, and RecordArea answers an empty area for it.
void DrawShapeOutline(QPainter& p, const std::string& shape, const QRectF& box) {
    p.setBrush(Qt::NoBrush);
    if (shape == kShapeRectangle)
        p.drawRect(box);
    else if (shape == kShapeEllipse)
        p.drawEllipse(box);
}

QPen PenOf(Argb colour, int width, bool round) {
    gfx::Pen pen = gfx::Pen::Solid(width, gfx::Rgb(RedOf(colour), GreenOf(colour), BlueOf(colour)),
                                   AlphaOf(colour));
    pen.cap = round ? gfx::PenCap::kRound : gfx::PenCap::kFlat;
    return pen.ToQPen();
}

// For width 5 the reach is 5 / 2 + 2 = 4, so the segment from (0, 0) to (10, 0) gives the corners
// (-4, -4) and (14, 4).
QRect SegmentArea(QPoint a, QPoint b, int width) {
    const int r = Reach(width);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-r, -r, r, r);
}

void PaintRecord(QPainter& p, const StrokeRecord& r, const QRegion* clip) {
    // The clip stays set on the painter after the call, so records painted later with a null clip
    // would still be cut by it.
    if (clip != nullptr) p.setClipRegion(*clip);
    if (r.shape != kShapeLine) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(PenOf(r.colour, r.width, false));
        DrawShapeOutline(p, r.shape, BoxOf(r.x1, r.y1, r.x2, r.y2));
        return;
    }
    if (r.points.empty()) return;
    if (r.IsEraser()) {
        // The eraser has to replace pixels, not blend over them, and its edge stays hard as in the
        // live step.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, true);
    }
    // Every stored line has round ends; only an opaque one was drawn so live.
    p.setPen(PenOf(r.colour, r.width, true));
    if (r.points.size() < 3) {
        const QPoint at = r.points.front();
        p.drawLine(QPointF(at), QPointF(at + QPoint(1, 1)));
    } else if (AlphaOf(r.colour) == 255) {
        // Segment by segment, as it was drawn: the same pixels, and for a
        // wide antialiased pen much cheaper than one self-overlapping outline.
        const QRect bounds = clip != nullptr ? clip->boundingRect() : QRect();
        for (std::size_t i = 1; i < r.points.size(); ++i) {
            if (clip != nullptr) {
                const QRect piece = SegmentArea(r.points[i - 1], r.points[i], r.width);
                // A piece includes the pen's full reach, so a skipped segment could not have
                // touched the clip. The bounds are tested first because that is cheaper than
                // testing the region.
                if (!piece.intersects(bounds) || !clip->intersects(piece)) continue;
            }
            p.drawLine(r.points[i - 1], r.points[i]);
        }
    } else {
        // One outline, so a translucent stroke covers its pixels once.
        p.drawPolyline(r.points.data(), static_cast<int>(r.points.size()));
    }
}

// Must cover each pixel PaintRecord can write, since StrokePictures restores nothing outside it. A
// record that paints nothing gets an empty area.
QRect RecordArea(const StrokeRecord& r) {
    if (r.shape != kShapeLine) {
        if (r.shape != kShapeRectangle && r.shape != kShapeEllipse) return QRect();
        const int reach = Reach(r.width);
        return BoxOf(r.x1, r.y1, r.x2, r.y2).toAlignedRect().adjusted(-reach, -reach, reach, reach);
    }
    if (r.points.empty()) return QRect();
    if (r.points.size() < 3)
        return SegmentArea(r.points.front(), r.points.front() + QPoint(1, 1), r.width);
    int x0 = r.points.front().x(), x1 = x0, y0 = r.points.front().y(), y1 = y0;
    for (const QPoint& pt : r.points) {
        x0 = std::min(x0, pt.x()), x1 = std::max(x1, pt.x());
        y0 = std::min(y0, pt.y()), y1 = std::max(y1, pt.y());
    }
    // The box around all points, widened by the reach, holds every segment between them.
    return SegmentArea(QPoint(x0, y0), QPoint(x1, y1), r.width);
}

// Takes in the colour, width, corners, shape and points that PaintRecord reads. A new field that
// alters the painting must be mixed in here too.
std::uint64_t Fingerprint(const StrokeRecord& r) {
    std::uint64_t h = Mix(0, r.colour);
    for (std::int32_t v : {r.width, r.x1, r.y1, r.x2, r.y2})
        h = Mix(h, static_cast<std::uint32_t>(v));
    for (unsigned char c : r.shape) h = Mix(h, c);
    h = Mix(h, r.points.size());
    // x fills the upper 32 bits and y the lower, so (1, 2) and (2, 1) differ. The cast to unsigned
    // keeps a negative y from spilling into x.
    for (const QPoint& pt : r.points)
        h = Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pt.x())) << 32) |
                       static_cast<std::uint32_t>(pt.y()));
    return h;
}

// The value before goes into the next, so a change in an early stroke carries on into the later
// ones.
std::uint64_t ChainFingerprint(std::uint64_t before, std::uint64_t record) {
    return Mix(before ^ 0xA5A5A5A5A5A5A5A5ull, record);
}

}  // namespace quillpad
