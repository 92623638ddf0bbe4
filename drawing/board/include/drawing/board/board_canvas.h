#pragma once
// The board's canvas kept between paints: its base (the background and the
// writing grid) with the live entities painted over it, oldest first.
//
// A full rebuild paints every entity; with thousands of strokes that costs
// far more than a frame. So the canvas remembers what it painted and where:
// an entity added on top is painted over it, and an erase, undo, redo, move
// or clear rebuilds only the cells its entities passed through (the cells
// copied back from the base, then the entities that reach them painted over
// it in order, limited to them). A new base, a rescale or a new size
// rebuilds it whole. The result equals a full rebuild pixel for pixel.
//
// On a crowded canvas every cell lies under many strokes, so the canvas also
// keeps checkpoints: pictures of the base and the oldest entities up to some
// count. A rebuild starts from the newest checkpoint below the first entity
// that changed, and paints only what came after it; undoing the newest
// strokes thus never paints the strokes below them again. Checkpoints are
// taken as the painting above the newest one grows, and a few are kept.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "drawing/board/cell_mask.h"

namespace crest::ink {

class CEntity;
class CEntityList;
class IDrawBoard;

class BoardCanvas {
  public:
    // Painting, in points of strokes (an entity of another kind counts as
    // one stroke's worth), added above the newest checkpoint before another
    // is taken.
    static constexpr std::size_t kCheckpointWork = 40'000;
    // At most this many checkpoints are kept.
    static constexpr std::size_t kMaxCheckpoints = 4;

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

    // A base drawn by the caller instead: draw(rows, top) paints the base's
    // rows from `top` on into `rows`, as many as it holds. It is drawn where
    // it is needed rather than kept. A new serial rebuilds all at the next
    // update.
    using BaseRows = std::function<void(QImage& rows, int top)>;
    void SetBaseRows(BaseRows draw, std::uint64_t serial);

    // A view of a page strip: every entity that moves with the page is
    // painted shifted by `shift` (its page shift, a whole number of pixels),
    // and its area moves with it. Another shift rebuilds the canvas whole.
    void SetShift(QPoint shift);
    // The view scrolled: what stays in view moves by `dy` rows (down for a
    // positive dy), with the entities' shift; the rows that came in are
    // rebuilt at the next update. False, with the canvas to be rebuilt
    // whole, when nothing stays in view.
    bool ScrollBy(int dy);

    // The whole canvas is rebuilt at the next update.
    void InvalidateAll() { full_ = true; }
    // This area is rebuilt at the next update.
    void Damage(const QRect& area);
    // The drawing may have changed; the next update finds out what.
    void EntitiesChanged() { changed_ = true; }
    bool NeedsUpdate() const { return full_ || changed_ || !damage_.IsEmpty(); }

    // Brings the canvas up to date with the live entities of `drawing` and
    // answers the areas whose pixels changed.
    QRegion Update(CEntityList& drawing, IDrawBoard* board);
    // Rebuilds it whole now: the base, then every live entity oldest first.
    void Rebuild(CEntityList& drawing, IDrawBoard* board);

    // Lets go of the checkpoints and the boxes kept of strokes (a board no
    // one sees keeps only its picture); what it shows stays as it is.
    void DropKept();

    // How many entities the last update painted (for tests and benchmarks).
    std::size_t LastPaintedCount() const { return lastPainted_; }
    // The counts of entities the checkpoints hold, oldest first.
    std::vector<std::size_t> CheckpointCounts() const;

  private:
    struct Painted {
        // Held so that an entity that left the drawing can still be found
        // where it was painted.
        std::shared_ptr<CEntity> entity;
        QRect area;  // where its painting reaches (on the canvas, or past it)
        bool stroke = false;
        bool fixed = false;
        std::size_t work = 0;
    };
    struct Checkpoint {
        std::size_t count = 0;  // the base and painted_[0, count) are in it
        QImage picture;
    };

    std::vector<Painted> LiveEntities(CEntityList& drawing) const;
    // Where p's painting reaches now (after painting settled its geometry).
    QRect AreaNow(const Painted& p) const;
    void BuildBase();
    // Copies `area` of the base into the canvas.
    void CopyBase(const QRect& area);
    bool BaseReady() const;
    // Where `now` first differs from what was painted.
    std::size_t FirstChange(const std::vector<Painted>& now) const;
    // Marks what changed between painted_ and now from index `from` on.
    void MarkDifference(const std::vector<Painted>& now, std::size_t from, IDrawBoard* board);
    void MarkEntity(const Painted& p, IDrawBoard* board);
    // p left the drawing or moved: what was kept of it goes.
    void Forget(const Painted& p) { groups_.erase(p.entity.get()); }
    void RebuildCells(std::vector<Painted>& now, std::size_t unchanged, IDrawBoard* board);
    void PaintOnTop(std::vector<Painted>& now, std::size_t from, IDrawBoard* board,
                    QRegion* changed);
    // Keeps checkpoints up to `count` entities only.
    void DropCheckpointsAbove(std::size_t count);
    void MaybeTakeCheckpoint();
    // A checkpoint of the canvas as it is, holding the first `count` entities.
    void AddCheckpoint(std::size_t count);

    QImage image_;
    // The base (none kept when the caller draws it).
    QImage base_;
    const QImage* background_ = nullptr;
    std::uint64_t serial_ = 0;
    QSize drawnSize_;
    int gridMode_ = -1;
    QRect gridArea_;
    BaseRows baseRows_;
    // Set by SetShift: the entities' page shift is the canvas's to set.
    bool shifting_ = false;
    QPoint shift_;
    bool baseDirty_ = true;
    bool full_ = true;
    bool changed_ = false;
    CellMask damage_;
    std::vector<Painted> painted_;
    std::vector<Checkpoint> checkpoints_;
    // The group boxes of strokes a cell rebuild painted, kept for the next
    // one while the stroke stays where it was.
    std::unordered_map<const CEntity*, std::vector<QRect>> groups_;
    // Painting added on top since the newest checkpoint was taken (or since
    // the checkpoints above a change were dropped), in points.
    std::size_t workAbove_ = 0;
    std::size_t lastPainted_ = 0;
};

// Copies `area` of src into the same place of dst (both 32-bit, same size).
void CopyArea(const QImage& src, QImage& dst, const QRect& area);
// Copies the area of `src` at `area` moved by `offset` into `area` of `dst`.
void CopyShifted(const QImage& src, QImage& dst, const QRect& area, QPoint offset);

}  // namespace crest::ink
