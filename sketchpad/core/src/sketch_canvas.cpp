#include "quillpad/sketch_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx/image_codec.h"
#include "platform/gfx/pen.h"

namespace quillpad {
namespace {

namespace gfx = crest::gfx;

// A pen of this colour and width; round ends (and joins) or the flat default.
QPen PenOf(Argb colour, int width, bool round) {
    gfx::Pen pen = gfx::Pen::Solid(width, gfx::Rgb(RedOf(colour), GreenOf(colour), BlueOf(colour)),
                                   AlphaOf(colour));
    pen.cap = round ? gfx::PenCap::kRound : gfx::PenCap::kFlat;
    return pen.ToQPen();
}

// The pen of a drawing step, or of a touch stroke: round when opaque.
QPen StepPen(Argb colour, int width) { return PenOf(colour, width, AlphaOf(colour) == 255); }

// The box of two corners; an empty side counts as one pixel.
QRectF BoxOf(int x1, int y1, int x2, int y2) {
    const int w = std::abs(x1 - x2), h = std::abs(y1 - y2);
    return QRectF(std::min(x1, x2), std::min(y1, y2), w == 0 ? 1 : w, h == 0 ? 1 : h);
}

// What a segment of a pen this wide can touch, antialiased edges included.
QRect SegmentArea(QPoint a, QPoint b, int width) {
    const int r = std::max(width, 1) / 2 + 2;
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
        .adjusted(-r, -r, r, r);
}

void DrawDot(QPainter& p, QPoint at) { p.drawLine(QPointF(at), QPointF(at + QPoint(1, 1))); }

void DrawShapeOutline(QPainter& p, const std::string& shape, const QRectF& box) {
    p.setBrush(Qt::NoBrush);
    if (shape == kShapeRectangle)
        p.drawRect(box);
    else if (shape == kShapeEllipse)
        p.drawEllipse(box);
}

// One stored stroke, painted the way it was drawn: an eraser stroke makes
// its pixels transparent, a pen or highlighter stroke blends over what lies
// below, so a repaint shows what the live strokes showed.
void PaintRecord(QPainter& p, const StrokeRecord& r) {
    if (r.shape != kShapeLine) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(PenOf(r.colour, r.width, false));
        DrawShapeOutline(p, r.shape, BoxOf(r.x1, r.y1, r.x2, r.y2));
        return;
    }
    if (r.points.empty()) return;
    if (r.IsEraser()) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, true);
    }
    // Every stored line has round ends; only an opaque one was drawn so live.
    p.setPen(PenOf(r.colour, r.width, true));
    if (r.points.size() < 3) {
        DrawDot(p, r.points.front());
    } else if (AlphaOf(r.colour) == 255) {
        // Segment by segment, as it was drawn: the same pixels, and for a
        // wide antialiased pen much cheaper than one self-overlapping outline.
        for (std::size_t i = 1; i < r.points.size(); ++i) p.drawLine(r.points[i - 1], r.points[i]);
    } else {
        // One outline, so a translucent stroke covers its pixels once.
        p.drawPolyline(r.points.data(), static_cast<int>(r.points.size()));
    }
}

// The newest strokes of a repaint stay out of the kept picture, so that
// undoing them does not paint everything again.
constexpr std::size_t kNewestOutsideBase = 8;

}  // namespace

SketchCanvas::SketchCanvas(QSize size) {
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    surface_ = gfx::Bitmap(std::move(img));
}

bool SketchCanvas::LoadBackground(const std::string& path, std::string* error) {
    QImage picture;
    if (path.empty() || !gfx::LoadImageFile(path, &picture, error)) return false;
    QPainter p(&surface_.Image());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(surface_.Image().rect(), Qt::transparent);
    p.drawImage(0, 0, picture);
    Damage(surface_.Image().rect());
    return true;
}

void SketchCanvas::PaintFromScratch(const std::vector<StrokeRecord>& strokes) {
    QImage& surface = surface_.Image();
    Damage(surface.rect());
    const bool baseHolds = baseStrokes_.size() <= strokes.size() &&
                           std::equal(baseStrokes_.begin(), baseStrokes_.end(), strokes.begin());
    if (!baseHolds) baseStrokes_.clear();
    // Older strokes join the kept picture once, as the list grows past them.
    const std::size_t older =
        strokes.size() > kNewestOutsideBase ? strokes.size() - kNewestOutsideBase : 0;
    if (older > baseStrokes_.size()) {
        if (base_.size() != surface.size())
            base_ = QImage(surface.size(), QImage::Format_ARGB32_Premultiplied);
        if (baseStrokes_.empty()) base_.fill(Qt::transparent);
        QPainter p(&base_);
        for (std::size_t i = baseStrokes_.size(); i < older; ++i) {
            PaintRecord(p, strokes[i]);
            baseStrokes_.push_back(strokes[i]);
        }
    }
    if (baseStrokes_.empty()) {
        surface.fill(Qt::transparent);
    } else {
        std::memcpy(surface.bits(), base_.constBits(),
                    static_cast<std::size_t>(surface.sizeInBytes()));
    }
    QPainter p(&surface);
    for (std::size_t i = baseStrokes_.size(); i < strokes.size(); ++i) PaintRecord(p, strokes[i]);
}

void SketchCanvas::DrawStep(const DrawRequest& q) {
    const QPoint a(q.x1, q.y1), b(q.x2, q.y2);
    if (q.toolMode == kToolPen) {
        if (q.shape == kShapeLine) {
            QPainter p(&surface_.Image());
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(StepPen(q.colour, q.width));
            p.drawLine(a, b);
            Damage(SegmentArea(a, b, q.width));
        } else if (q.shape == kShapeRectangle || q.shape == kShapeEllipse) {
            PaintFromScratch(strokes_);
            QPainter p(&surface_.Image());
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(StepPen(q.colour, q.width));
            DrawShapeOutline(p, q.shape, BoxOf(q.x1, q.y1, q.x2, q.y2));
        }
        return;
    }
    if (q.toolMode == kToolEraser) {
        QPainter p(&surface_.Image());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(PenOf(0, kEraserWidth, true));
        p.drawLine(a, b);
        Damage(SegmentArea(a, b, kEraserWidth));
    }
}

void SketchCanvas::RedrawStrokes(std::vector<StrokeRecord> strokes) { PaintFromScratch(strokes); }

int SketchCanvas::HasInkNear(int x, int y) const {
    const QImage& img = surface_.Image();
    const QRect box =
        QRect(x - kEraserReach, y - kEraserReach, 2 * kEraserReach + 1, 2 * kEraserReach + 1) &
        img.rect();
    for (int j = box.top(); j <= box.bottom(); ++j) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(j));
        for (int i = box.left(); i <= box.right(); ++i)
            if (qAlpha(line[i]) != 0) return 1;
    }
    return 0;
}

void SketchCanvas::AddStroke(const StrokeInput& s) {
    StrokeRecord r;
    const bool eraser = s.toolMode == kToolEraser;
    r.colour = eraser ? 0 : s.colour;
    r.width = eraser ? kEraserWidth : s.width;
    r.x1 = s.x1, r.y1 = s.y1, r.x2 = s.x2, r.y2 = s.y2;
    r.shape = s.shape;
    r.points = s.points;
    strokes_.push_back(std::move(r));
}

void SketchCanvas::DrawTouchStep(Argb colour, int width, const std::vector<QPoint>& points) {
    if (points.empty()) return;
    QPainter p(&surface_.Image());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(StepPen(colour, width));
    if (points.size() >= 3) {
        const QPoint a = points[points.size() - 2], b = points.back();
        p.drawLine(a, b);
        Damage(SegmentArea(a, b, width));
    } else {
        DrawDot(p, points.front());
        Damage(SegmentArea(points.front(), points.front() + QPoint(1, 1), width));
    }
}

QRect SketchCanvas::TakeDamage() { return std::exchange(damage_, QRect()); }

}  // namespace quillpad
