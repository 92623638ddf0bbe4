#pragma once
// The board's canvas kept between paints: its base (the background and the
// writing grid) with the live entities painted over it, oldest first.
//
// A full rebuild paints every entity; with thousands of strokes that costs
// far more than a frame. So the canvas remembers what it painted and where:
// an entity added on top is painted over it, and an erase, undo, redo, move
// or clear rebuilds only the areas whose entities changed (the base copied
// back, then the entities that reach the area painted over it in order,
// clipped to it). A new base, a rescale or a new size rebuilds it whole. The
// result equals a full rebuild pixel for pixel.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <vector>

namespace crest::ink {

class CEntity;
class CEntityList;
class IDrawBoard;

class BoardCanvas {
  public:
    // A canvas of w x h (none when either is 0 or less), rebuilt whole next.
    void Create(int w, int h);
    bool IsNull() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }

    // What lies under the entities: `background` (null for none, which
    // leaves the base black) stretched to `drawnSize` at (0, 0), then the
    // writing grid `gridMode` over `gridArea`. `serial` names the picture:
    // a new one rebuilds the base even at the same address.
    void SetBase(const QImage* background, std::uint64_t serial, QSize drawnSize, int gridMode,
                 const QRect& gridArea);

    // The whole canvas is rebuilt at the next update.
    void InvalidateAll() { full_ = true; }
    // This area is rebuilt at the next update.
    void Damage(const QRect& area) { damage_ += area; }
    // The drawing may have changed; the next update finds out what.
    void EntitiesChanged() { changed_ = true; }
    bool NeedsUpdate() const { return full_ || changed_ || !damage_.isEmpty(); }

    // Brings the canvas up to date with the live entities of `drawing` and
    // answers the areas whose pixels changed.
    QRegion Update(CEntityList& drawing, IDrawBoard* board);
    // Rebuilds it whole now: the base, then every live entity oldest first.
    void Rebuild(CEntityList& drawing, IDrawBoard* board);

    // How many entities the last update painted (for tests and benchmarks).
    std::size_t LastPaintedCount() const { return lastPainted_; }

  private:
    struct Painted {
        CEntity* entity = nullptr;
        QRect area;  // where its painting reaches, within the canvas
    };

    std::vector<Painted> LiveEntities(CEntityList& drawing) const;
    void BuildBase();
    QRegion Difference(const std::vector<Painted>& now) const;
    void RebuildArea(QRegion area, std::vector<Painted>& now, IDrawBoard* board);

    QImage image_;
    QImage base_;
    const QImage* background_ = nullptr;
    std::uint64_t serial_ = 0;
    QSize drawnSize_;
    int gridMode_ = -1;
    QRect gridArea_;
    bool baseDirty_ = true;
    bool full_ = true;
    bool changed_ = false;
    QRegion damage_;
    std::vector<Painted> painted_;
    std::size_t lastPainted_ = 0;
};

// Copies `area` of src into the same place of dst (both 32-bit, same size).
void CopyArea(const QImage& src, QImage& dst, const QRect& area);
// Copies the area of `src` at `area` moved by `offset` into `area` of `dst`.
void CopyShifted(const QImage& src, QImage& dst, const QRect& area, QPoint offset);

}  // namespace crest::ink
