#pragma once
// The sketchpad's drawing surface with no window: a screen-sized picture
// with per-pixel alpha that every drawing step draws into, and the list of
// stored strokes it repaints from. The canvas window shows the surface and
// presents what TakeDamage says changed.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "quillpad/stroke.h"
#include "quillpad/stroke_pictures.h"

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
    // Clears the surface and repaints it from `strokes`. Each stroke is
    // painted as it was drawn: eraser strokes make their pixels transparent,
    // pen and highlighter strokes blend over what lies below.
    void RedrawStrokes(const std::vector<StrokeRecord>& strokes);
    // The same from the stored strokes.
    void Repaint();
    // 1 when a pixel that is not fully transparent lies within 25 pixels
    // (a square) of the point, else 0; the surface's outside holds no ink.
    int HasInkNear(int x, int y) const;
    // Appends a record of the stroke (an eraser stroke as colour 0 and width
    // 50); draws nothing.
    void AddStroke(const StrokeInput& stroke);
    // The newest step of a touch stroke of these points: with three points
    // or more the segment between the last two, else a dot at the first.
    void DrawTouchStep(Argb colour, int width, const std::vector<QPoint>& points);

    // The stored strokes, oldest first, edited by undo, redo and clear.
    const std::vector<StrokeRecord>& Strokes() const { return strokes_; }
    // Takes the newest stored stroke out into `out`; false with none.
    bool PopStroke(StrokeRecord* out);
    // Appends a stroke to the stored list (a redo's).
    void PushStroke(StrokeRecord record);
    void ClearStrokes();
    void SetStrokes(std::vector<StrokeRecord> strokes);
    // The strokes the kept pictures hold (for tests and benchmarks).
    std::vector<std::size_t> CheckpointCounts() const { return pictures_.CheckpointCounts(); }

    const crest::gfx::Bitmap& Surface() const { return surface_; }
    QSize Size() const { return surface_.Image().size(); }
    // The part of the surface changed since the last call: what to present.
    QRect TakeDamage();

  private:
    void Damage(const QRect& r) { damage_ |= r & surface_.Image().rect(); }
    // Drawn on the surface but not in the kept picture: a repaint takes it away.
    void Loose(const QRect& r) { loose_ |= r & surface_.Image().rect(); }
    // The surface shows the picture of `strokes` (chain and areas theirs).
    void Show(const std::vector<StrokeRecord>& strokes, const std::vector<std::uint64_t>& chain,
              const std::vector<QRect>& areas);
    void Appended();

    crest::gfx::Bitmap surface_;
    std::vector<StrokeRecord> strokes_;
    // Per stored stroke: the fingerprint of the list up to it, and its area.
    std::vector<std::uint64_t> chain_;
    std::vector<QRect> areas_;
    QRect damage_;
    // The surface equals the kept picture but here (the background, the
    // stroke under way, touch strokes).
    QRect loose_;
    // A repaint does not paint every stroke again: the picture of the list
    // painted last is kept with checkpoints of its first strokes, and a
    // repaint paints only where the strokes that changed reach. A stored
    // stroke joins the picture as it is stored, so the first repaint of a
    // long drawing costs no more than the next.
    StrokePictures pictures_;
};

}  // namespace quillpad
