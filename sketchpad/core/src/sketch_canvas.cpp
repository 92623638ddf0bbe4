/*
 * Holds the list of strokes and the surface on which they are seen. Live steps paint straight onto
 * the surface, while finished strokes go into the list and into the kept picture of
 * StrokePictures. A repaint copies that picture over the surface where it changed and where the
 * surface shows anything else, which is what loose_ records. damage_ separately gathers what
 * changed on the surface until TakeDamage hands it over. strokes_, chain_ and areas_ run in
 * parallel, so every change to one must be made to all three.
 */
#include "quillpad/sketch_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/gfx/image_codec.h"
#include "platform/gfx/pen.h"
#include "quillpad/stroke_paint.h"

namespace quillpad {
namespace {

namespace gfx = crest::gfx;

// The pen of a drawing step, or of a touch stroke: round when opaque.
QPen StepPen(Argb colour, int width) { return PenOf(colour, width, AlphaOf(colour) == 255); }

// The line to the next pixel on the diagonal is the one PaintRecord draws for a record of one or
// two points, so a dot keeps its place when repainted.
void DrawDot(QPainter& p, QPoint at) { p.drawLine(QPointF(at), QPointF(at + QPoint(1, 1))); }

// The chain and areas of a list of records.
void Describe(const std::vector<StrokeRecord>& strokes, std::vector<std::uint64_t>* chain,
              std::vector<QRect>* areas) {
    chain->resize(strokes.size());
    areas->resize(strokes.size());
    // The chain starts from 0 here and in Appended, so a list set at once and one built stroke by
    // stroke get the same fingerprints.
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        (*chain)[i] = before = ChainFingerprint(before, Fingerprint(strokes[i]));
        (*areas)[i] = RecordArea(strokes[i]);
    }
}

}  // namespace

// The surface and the kept picture get the same size, at least 1 by 1, and the same 4-byte pixel
// format. Show copies rows between them and relies on both.
SketchCanvas::SketchCanvas(QSize size) : pictures_(size.expandedTo(QSize(1, 1))) {
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    surface_ = gfx::Bitmap(std::move(img));
}

// A failed load leaves the surface as it was. The picture goes onto the surface only, not into
// pictures_, so all of it is marked loose and the next Show puts the strokes' picture in its
// place.
bool SketchCanvas::LoadBackground(const std::string& path, std::string* error) {
    QImage picture;
    if (path.empty() || !gfx::LoadImageFile(path, &picture, error)) return false;
    QPainter p(&surface_.Image());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(surface_.Image().rect(), Qt::transparent);
    p.drawImage(0, 0, picture);
    Damage(surface_.Image().rect());
    Loose(surface_.Image().rect());
    return true;
}

void SketchCanvas::Show(const std::vector<StrokeRecord>& strokes,
                        const std::vector<std::uint64_t>& chain, const std::vector<QRect>& areas) {
    // The surface takes the picture where it changed and wherever it showed
    // anything else.
    const QRegion changed = pictures_.Show(strokes, chain, areas) | QRegion(loose_);
    QImage& surface = surface_.Image();
    const QImage& picture = pictures_.Picture();
    for (const QRect& r : changed) {
        // Areas may reach past the edge. One wholly outside becomes a null rectangle, whose bottom
        // is above its top, so no row is copied.
        const QRect in = r & surface.rect();
        const std::size_t bytes = static_cast<std::size_t>(in.width()) * 4;
        for (int y = in.top(); y <= in.bottom(); ++y)
            std::memcpy(surface.scanLine(y) + static_cast<std::ptrdiff_t>(in.left()) * 4,
                        picture.constScanLine(y) + static_cast<std::ptrdiff_t>(in.left()) * 4,
                        bytes);
    }
    Damage(changed.boundingRect());
    // The surface now equals the kept picture everywhere, so nothing is loose until the next live
    // step.
    loose_ = QRect();
}

void SketchCanvas::Repaint() { Show(strokes_, chain_, areas_); }

void SketchCanvas::RedrawStrokes(const std::vector<StrokeRecord>& strokes) {
    // The canvas's own list already has its chain and areas; another list needs them worked out
    // first.
    if (&strokes == &strokes_) return Repaint();
    std::vector<std::uint64_t> chain;
    std::vector<QRect> areas;
    Describe(strokes, &chain, &areas);
    Show(strokes, chain, areas);
}

// Expects the new stroke in strokes_ already, but not yet in chain_ and areas_.
void SketchCanvas::Appended() {
    const StrokeRecord& r = strokes_.back();
    const std::uint64_t before = chain_.empty() ? 0 : chain_.back();
    chain_.push_back(ChainFingerprint(before, Fingerprint(r)));
    areas_.push_back(RecordArea(r));
    // The kept picture takes the stroke now when it holds the ones before.
    const std::size_t n = strokes_.size();
    // A chain value covers all strokes up to its place, so one comparison is enough. For the fifth
    // stroke n is 5: the picture must hold 4 strokes and end in chain_[3]. After a pop without a
    // repaint this fails, and the next Show catches up.
    if (pictures_.Count() == n - 1 && (n == 1 || pictures_.Chain().back() == chain_[n - 2])) {
        pictures_.Show(strokes_, chain_, areas_);
        // The picture now holds the stroke, but the surface has only its live form. Show would
        // find no change in the picture later, so without this mark the surface would keep the
        // live pixels.
        Loose(areas_.back());
    }
}

// Changes the list only. The surface and the kept picture show the stroke until the caller
// repaints, and the same holds for ClearStrokes.
bool SketchCanvas::PopStroke(StrokeRecord* out) {
    if (strokes_.empty()) return false;
    *out = std::move(strokes_.back());
    strokes_.pop_back();
    chain_.pop_back();
    areas_.pop_back();
    return true;
}

void SketchCanvas::PushStroke(StrokeRecord record) {
    strokes_.push_back(std::move(record));
    Appended();
}

void SketchCanvas::ClearStrokes() {
    strokes_.clear();
    chain_.clear();
    areas_.clear();
}

void SketchCanvas::SetStrokes(std::vector<StrokeRecord> strokes) {
    strokes_ = std::move(strokes);
    Describe(strokes_, &chain_, &areas_);
}

// Paints one live step without storing it. Each branch marks its area both as damage, so it gets
// shown, and as loose, so the next repaint replaces it with the stored strokes.
void SketchCanvas::DrawStep(const DrawRequest& q) {
    const QPoint a(q.x1, q.y1), b(q.x2, q.y2);
    if (q.toolMode == kToolPen) {
        if (q.shape == kShapeLine) {
            QPainter p(&surface_.Image());
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(StepPen(q.colour, q.width));
            p.drawLine(a, b);
            Damage(SegmentArea(a, b, q.width));
            Loose(SegmentArea(a, b, q.width));
        } else if (q.shape == kShapeRectangle || q.shape == kShapeEllipse) {
            // A shape is drawn anew at each step from the press point, so the outline of the step
            // before has to be wiped first. It was marked loose, and the repaint restores just
            // that area.
            Repaint();
            QPainter p(&surface_.Image());
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(StepPen(q.colour, q.width));
            const QRectF box = BoxOf(q.x1, q.y1, q.x2, q.y2);
            DrawShapeOutline(p, q.shape, box);
            const int reach = std::max(q.width, 1) / 2 + 2;
            const QRect outline = box.toAlignedRect().adjusted(-reach, -reach, reach, reach);
            Damage(outline);
            Loose(outline);
        }
        return;
    }
    if (q.toolMode == kToolEraser) {
        QPainter p(&surface_.Image());
        // Source mode writes the transparent colour over the pixels; blending it over them would
        // change nothing. Without antialiasing no half-erased rim is left.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(PenOf(0, kEraserWidth, true));
        p.drawLine(a, b);
        Damage(SegmentArea(a, b, kEraserWidth));
        Loose(SegmentArea(a, b, kEraserWidth));
    }
}

// Answers 1 when a pixel in the square around the point is not fully transparent, whatever put it
// there. The square is cut to the surface, so a point far outside answers 0.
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
    // An eraser stroke is stored with colour 0 and the fixed eraser width, as DrawStep paints it,
    // whatever pen is set.
    r.colour = eraser ? 0 : s.colour;
    r.width = eraser ? kEraserWidth : s.width;
    r.x1 = s.x1, r.y1 = s.y1, r.x2 = s.x2, r.y2 = s.y2;
    r.shape = s.shape;
    r.points = s.points;
    strokes_.push_back(std::move(r));
    Appended();
}

// Expects the whole path so far and paints its last segment only, as the earlier ones are on the
// surface already. With one or two points it paints the dot at the first.
void SketchCanvas::DrawTouchStep(Argb colour, int width, const std::vector<QPoint>& points) {
    if (points.empty()) return;
    QPainter p(&surface_.Image());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(StepPen(colour, width));
    if (points.size() >= 3) {
        const QPoint a = points[points.size() - 2], b = points.back();
        p.drawLine(a, b);
        Damage(SegmentArea(a, b, width));
        Loose(SegmentArea(a, b, width));
    } else {
        DrawDot(p, points.front());
        Damage(SegmentArea(points.front(), points.front() + QPoint(1, 1), width));
        Loose(SegmentArea(points.front(), points.front() + QPoint(1, 1), width));
    }
}

// Empties the damage as it is read, so the next call answers only what changed since.
QRect SketchCanvas::TakeDamage() { return std::exchange(damage_, QRect()); }

}  // namespace quillpad
