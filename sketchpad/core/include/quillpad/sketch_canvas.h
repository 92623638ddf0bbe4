#pragma once
// The sketchpad's drawing surface with no window: a screen-sized picture
// with per-pixel alpha that every drawing step draws into, and the list of
// stored strokes it repaints from. The canvas window shows the surface and
// presents what TakeDamage says changed.

#include <QImage>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "quillpad/stroke.h"

namespace quillpad {

class SketchCanvas {
  public:
    // A fully transparent surface of `size` (the screen's).
    explicit SketchCanvas(QSize size);

    // Puts the background picture (a transparent PNG) on the surface from
    // its top-left corner. False, with the reason, when it cannot be read:
    // the surface then stays transparent and the pen still draws.
    bool LoadBackground(const std::string& path, std::string* error = nullptr);

    // One step of the stroke under way. Pen mode: a "Line" draws the
    // segment; a "Rectangle" or "Ellipse" clears the surface, repaints the
    // stored strokes and draws the shape's outline in the box of the two
    // points; another shape draws nothing. Eraser mode: the segment becomes
    // transparent, 50 pixels wide with round ends.
    void DrawStep(const DrawRequest& request);
    // Clears the surface and repaints it from `strokes` (a copy of the
    // stored list, dropped afterwards). Each stroke is painted as it was
    // drawn: eraser strokes make their pixels transparent, pen and
    // highlighter strokes blend over what lies below.
    void RedrawStrokes(std::vector<StrokeRecord> strokes);
    // 1 when a pixel that is not fully transparent lies within 25 pixels
    // (a square) of the point, else 0; the surface's outside holds no ink.
    int HasInkNear(int x, int y) const;
    // Appends a record of the stroke (an eraser stroke as colour 0 and width
    // 50); draws nothing.
    void AddStroke(const StrokeInput& stroke);
    // The newest step of a touch stroke of these points: with three points
    // or more the segment between the last two, else a dot at the first.
    void DrawTouchStep(Argb colour, int width, const std::vector<QPoint>& points);

    // The stored strokes, oldest first: undo, redo and clear edit it.
    std::vector<StrokeRecord>& Strokes() { return strokes_; }
    const std::vector<StrokeRecord>& Strokes() const { return strokes_; }

    const crest::gfx::Bitmap& Surface() const { return surface_; }
    QSize Size() const { return surface_.Image().size(); }
    // The part of the surface changed since the last call: what to present.
    QRect TakeDamage();

  private:
    void Damage(const QRect& r) { damage_ |= r & surface_.Image().rect(); }
    // The surface cleared and `strokes` painted on it.
    void PaintFromScratch(const std::vector<StrokeRecord>& strokes);

    crest::gfx::Bitmap surface_;
    std::vector<StrokeRecord> strokes_;
    QRect damage_;
    // A repaint does not paint every stroke again: base_ holds the picture
    // of baseStrokes_, the older strokes of the last repaint, and a repaint
    // whose list begins with them starts from it and paints only the newer
    // ones. Undo, redo and each step of a shape drag change only the newest
    // strokes, so they cost a copy of the picture and a few strokes.
    QImage base_;
    std::vector<StrokeRecord> baseStrokes_;
};

}  // namespace quillpad
