#include "drawing/board/board_canvas.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "drawing/board/check.h"
#include "drawing/board/entity_list.h"
#include "drawing/board/entity_modes.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/qt_geometry.h"
#include "drawing/board/writing_grid.h"
#include "paint_pass.h"
#include "platform/gfx/canvas.h"
#include "stroke_shape.h"

namespace crest::ink {
namespace {

// An entity other than a stroke weighs as much as a stroke of this many points.
constexpr std::size_t kEntityWork = 200;
// A pass of more entities than this reports the whole canvas changed.
constexpr std::size_t kLongPass = 64;
// From this many strokes at the top of a repaint of cells, they are taken
// newest first.
constexpr std::size_t kFrontRun = 64;

// The cells a stroke's pieces pass through: each piece's box widened by how
// far the pen writes past its path.
void MarkStroke(CellMask& mask, const StrokeShape& s) {
    const Point* pts = s.Points();
    const std::size_t n = s.points != nullptr ? s.count : 2;
    const int r = std::max(1, s.width) + 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point a = pts[i], b = pts[i + 1];
        mask.Mark(QRect(QPoint(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r),
                        QPoint(std::max(a.x, b.x) + r, std::max(a.y, b.y) + r))
                      .translated(s.shift.x, s.shift.y));
    }
}

}  // namespace

void CopyArea(const QImage& src, QImage& dst, const QRect& area) {
    const QRect r = area & src.rect() & dst.rect();
    if (r.isEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dst.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    src.constScanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, bytes);
}

void CopyShifted(const QImage& src, QImage& dst, const QRect& area, QPoint offset) {
    if (offset.isNull()) return CopyArea(src, dst, area);
    const QRect r = area & dst.rect() & src.rect().translated(-offset);
    if (r.isEmpty()) return;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dst.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    src.constScanLine(y + offset.y()) +
                        static_cast<std::ptrdiff_t>(r.left() + offset.x()) * 4,
                    bytes);
}

void BoardCanvas::Create(int w, int h) {
    painted_.clear();
    checkpoints_.clear();
    groups_.clear();
    workAbove_ = 0;
    full_ = baseDirty_ = true;
    if (w <= 0 || h <= 0) {
        image_ = base_ = QImage();
        damage_ = CellMask();
        return;
    }
    image_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::black);
    damage_ = CellMask(image_.size());
}

void BoardCanvas::SetBase(const QImage* background, std::uint64_t serial, QSize drawnSize,
                          int gridMode, const QRect& gridArea) {
    if (background == background_ && serial == serial_ && drawnSize == drawnSize_ &&
        gridMode == gridMode_ && gridArea == gridArea_)
        return;
    background_ = background;
    serial_ = serial;
    drawnSize_ = drawnSize;
    gridMode_ = gridMode;
    gridArea_ = gridArea;
    baseDirty_ = full_ = true;
}

void BoardCanvas::SetBaseRows(BaseRows draw, std::uint64_t serial) {
    baseRows_ = std::move(draw);
    if (serial == serial_ && background_ == nullptr) return;
    background_ = nullptr;
    serial_ = serial;
    baseDirty_ = full_ = true;
}

void BoardCanvas::SetShift(QPoint shift) {
    if (shifting_ && shift == shift_) return;
    shifting_ = true;
    shift_ = shift;
    full_ = true;
}

namespace {

// Moves the rows of `img` down by dy (up for a negative dy); the rows left
// behind keep what they held.
void MoveRows(QImage& img, int dy) {
    const int h = img.height();
    const auto bytes = static_cast<std::size_t>(img.bytesPerLine());
    if (dy < 0)
        for (int y = 0; y - dy < h; ++y)
            std::memcpy(img.scanLine(y), img.constScanLine(y - dy), bytes);
    else
        for (int y = h - 1; y - dy >= 0; --y)
            std::memcpy(img.scanLine(y), img.constScanLine(y - dy), bytes);
}

}  // namespace

bool BoardCanvas::ScrollBy(int dy) {
    if (dy == 0) return true;
    if (image_.isNull() || full_ || !BaseReady() || std::abs(dy) >= image_.height()) {
        full_ = true;
        shift_.ry() += dy;
        return false;
    }
    MoveRows(image_, dy);
    const int h = image_.height();
    shift_.ry() += dy;
    for (Painted& p : painted_) {
        if (!p.fixed) p.area.translate(0, dy);
        // Those that left the drawing are found where they now would be.
        p.entity->m_fShiftX = static_cast<float>(shift_.x());
        p.entity->m_fShiftY = static_cast<float>(shift_.y());
    }
    // The moved pictures no longer hold; the kept boxes move along.
    checkpoints_.clear();
    for (auto& [entity, boxes] : groups_)
        for (QRect& b : boxes) b.translate(0, dy);
    workAbove_ = 0;
    // The rows that came in are drawn at the next update, base and all.
    const int top = dy > 0 ? 0 : h + dy;
    const int bottom = dy > 0 ? dy : h;
    damage_.Mark(QRect(0, top, image_.width(), bottom - top));
    return true;
}

void BoardCanvas::Damage(const QRect& area) {
    if (image_.isNull()) return;
    damage_.Mark(area);
    // Something in it changed in place: the checkpoints may show it as it
    // was, and a stroke's kept boxes may no longer fit it.
    checkpoints_.clear();
    groups_.clear();
}

void BoardCanvas::DropKept() {
    checkpoints_.clear();
    groups_.clear();
    workAbove_ = 0;
}

std::vector<std::size_t> BoardCanvas::CheckpointCounts() const {
    std::vector<std::size_t> counts;
    for (const Checkpoint& c : checkpoints_) counts.push_back(c.count);
    return counts;
}

bool BoardCanvas::BaseReady() const {
    return !baseDirty_ && (baseRows_ || base_.size() == image_.size());
}

void BoardCanvas::CopyBase(const QRect& area) {
    const QRect r = area & image_.rect();
    if (r.isEmpty()) return;
    if (!baseRows_) return CopyArea(base_, image_, r);
    if (r == image_.rect()) {
        image_.fill(Qt::black);
        return baseRows_(image_, 0);
    }
    // A base the caller draws is drawn again for the rows asked for.
    QImage rows(image_.width(), r.height(), QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::black);
    baseRows_(rows, r.top());
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(image_.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    rows.constScanLine(y - r.top()) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    bytes);
}

void BoardCanvas::BuildBase() {
    // A new canvas holds zeros, which show black where no background lies.
    baseDirty_ = false;
    // A base the caller draws is drawn where it is needed instead of kept.
    if (baseRows_) {
        base_ = QImage();
        return;
    }
    base_ = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
    base_.fill(Qt::black);
    gfx::Canvas dc(&base_);
    if (background_ != nullptr && !background_->isNull() && !drawnSize_.isEmpty())
        dc.StretchBlt(QRect(QPoint(0, 0), drawnSize_), *background_, QRect(),
                      gfx::RasterOp::kSrcCopy, false);
    if (gridMode_ != kNoWritingGrid) DrawWritingGrid(gridMode_, gridArea_, dc);
}

QRect BoardCanvas::AreaNow(const Painted& p) const {
    QRect area = ToQRect(PaintedArea(*p.entity));
    if (shifting_ && !p.fixed) area.translate(shift_);
    return area;
}

std::vector<BoardCanvas::Painted> BoardCanvas::LiveEntities(CEntityList& drawing) const {
    std::vector<Painted> out;
    const auto& nodes = drawing.Nodes();
    out.reserve(nodes.size());
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const std::shared_ptr<CEntity>& e = *it;
        if (!e || !e->IsLive()) continue;
        if (shifting_) {
            e->m_fShiftX = static_cast<float>(shift_.x());
            e->m_fShiftY = static_cast<float>(shift_.y());
        }
        const PaintedExtent x = ExtentOf(*e);
        QRect area = ToQRect(x.area);
        if (shifting_ && !x.fixed) area.translate(shift_);
        out.push_back({e, area, x.stroke, x.fixed, x.stroke ? x.points : kEntityWork});
    }
    return out;
}

void BoardCanvas::Rebuild(CEntityList& drawing, IDrawBoard* board) {
    damage_.Clear();
    changed_ = full_ = false;
    checkpoints_.clear();
    groups_.clear();
    workAbove_ = 0;
    painted_.clear();
    if (image_.isNull()) return;
    if (!BaseReady()) BuildBase();
    CopyBase(image_.rect());
    std::vector<Painted> now = LiveEntities(drawing);
    PaintOnTop(now, 0, board, nullptr);
    painted_ = std::move(now);
    MaybeTakeCheckpoint();
}

void BoardCanvas::PaintOnTop(std::vector<Painted>& now, std::size_t from, IDrawBoard* board,
                             QRegion* changed) {
    lastPainted_ = now.size() - from;
    if (from >= now.size()) return;
    // A long pass stops once to keep a checkpoint where what is left above
    // it is one checkpoint's worth of painting.
    std::size_t work = workAbove_;
    for (std::size_t i = from; i < now.size(); ++i) work += now[i].work;
    std::size_t stop = now.size();
    if (work >= 2 * kCheckpointWork) {
        std::size_t above = 0;
        while (stop > from && above + now[stop - 1].work < kCheckpointWork)
            above += now[--stop].work;
    }
    // Many entities change the picture about everywhere.
    const bool whole = now.size() - from > kLongPass;
    if (changed != nullptr && whole) *changed = QRegion(image_.rect());
    auto paint = [&](std::size_t begin, std::size_t end) {
        std::vector<PassEntity> pass;
        pass.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            if (changed != nullptr && !whole) *changed += now[i].area & image_.rect();
            pass.push_back({now[i].entity.get(), now[i].area});
        }
        RunPaintPass(image_, pass, board);
        // Painting may settle an entity's geometry (a stroke's box), so the
        // areas are taken again.
        for (std::size_t i = begin; i < end; ++i) {
            now[i].area = AreaNow(now[i]);
            if (changed != nullptr && !whole) *changed += now[i].area & image_.rect();
            workAbove_ += now[i].work;
        }
    };
    if (stop > from && stop < now.size()) {
        paint(from, stop);
        AddCheckpoint(stop);
        paint(stop, now.size());
    } else {
        paint(from, now.size());
    }
}

void BoardCanvas::MaybeTakeCheckpoint() {
    if (workAbove_ < kCheckpointWork || painted_.empty()) return;
    if (!checkpoints_.empty() && checkpoints_.back().count >= painted_.size()) return;
    AddCheckpoint(painted_.size());
}

void BoardCanvas::AddCheckpoint(std::size_t count) {
    checkpoints_.push_back({count, image_.copy()});
    workAbove_ = 0;
    if (checkpoints_.size() <= kMaxCheckpoints) return;
    // Too many: the one whose loss leaves the smallest gap goes (never the
    // newest), so the older ones thin out as the drawing grows.
    std::size_t drop = 0, best = SIZE_MAX;
    for (std::size_t i = 0; i + 1 < checkpoints_.size(); ++i) {
        const std::size_t below = i > 0 ? checkpoints_[i - 1].count : 0;
        const std::size_t gap = checkpoints_[i + 1].count - below;
        if (gap < best) best = gap, drop = i;
    }
    checkpoints_.erase(checkpoints_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void BoardCanvas::DropCheckpointsAbove(std::size_t count) {
    while (!checkpoints_.empty() && checkpoints_.back().count > count) checkpoints_.pop_back();
}

std::size_t BoardCanvas::FirstChange(const std::vector<Painted>& now) const {
    const std::size_t n = std::min(painted_.size(), now.size());
    std::size_t i = 0;
    while (i < n && painted_[i].entity == now[i].entity && painted_[i].area == now[i].area) ++i;
    return i;
}

void BoardCanvas::MarkEntity(const Painted& p, IDrawBoard* board) {
    StrokeShape shape;
    if (p.stroke && StrokeShapeOf(*p.entity, board, &shape) && p.area.contains(shape.Reach()))
        MarkStroke(damage_, shape);
    else
        damage_.Mark(p.area);
}

void BoardCanvas::MarkDifference(const std::vector<Painted>& now, std::size_t from,
                                 IDrawBoard* board) {
    // Past the first change, the tails that still match need nothing.
    std::size_t oldEnd = painted_.size(), newEnd = now.size();
    while (oldEnd > from && newEnd > from &&
           painted_[oldEnd - 1].entity == now[newEnd - 1].entity &&
           painted_[oldEnd - 1].area == now[newEnd - 1].area)
        --oldEnd, --newEnd;
    std::unordered_map<const CEntity*, std::size_t> where;
    where.reserve(newEnd - from);
    for (std::size_t i = from; i < newEnd; ++i) where.emplace(now[i].entity.get(), i);
    std::vector<bool> seen(newEnd - from, false);
    std::size_t last = 0;
    bool any = false;
    for (std::size_t k = from; k < oldEnd; ++k) {
        const Painted& p = painted_[k];
        const auto it = where.find(p.entity.get());
        if (it == where.end()) {
            MarkEntity(p, board);  // gone: erased, undone or cleared
            Forget(p);
            continue;
        }
        const std::size_t j = it->second;
        seen[j - from] = true;
        if (now[j].area != p.area) {
            // Moved: where it was painted, and where it is now.
            damage_.Mark(p.area);
            MarkEntity(now[j], board);
            Forget(p);
            continue;
        }
        if (any && j < last) {
            MarkEntity(now[j], board);  // painted in another order
            continue;
        }
        last = j, any = true;
    }
    for (std::size_t j = from; j < newEnd; ++j)
        if (!seen[j - from]) MarkEntity(now[j], board);  // shown again or new
}

QRegion BoardCanvas::Update(CEntityList& drawing, IDrawBoard* board) {
    if (image_.isNull()) return QRegion();
    if (full_ || !BaseReady()) {
        Rebuild(drawing, board);
        return QRegion(image_.rect());
    }
    if (!changed_ && damage_.IsEmpty()) return QRegion();
    changed_ = false;
    std::vector<Painted> now = LiveEntities(drawing);
    lastPainted_ = 0;
    const std::size_t unchanged = FirstChange(now);

    // The common case: what was painted is still there, unchanged, and
    // newer entities lie on top of it.
    if (unchanged == painted_.size() && damage_.IsEmpty()) {
        QRegion changed;
        PaintOnTop(now, unchanged, board, &changed);
        painted_ = std::move(now);
        MaybeTakeCheckpoint();
        return changed;
    }

    MarkDifference(now, unchanged, board);
    QRegion changed;
    if (!damage_.IsEmpty()) {
        RebuildCells(now, unchanged, board);
        changed = damage_.ToRegion();
    }
    damage_.Clear();
    painted_ = std::move(now);
    // What the dropped checkpoints held is painting new ones must wait for
    // again; what stays above the newest one left still counts.
    DropCheckpointsAbove(unchanged);
    if (checkpoints_.empty()) {
        workAbove_ = 0;
    } else {
        std::size_t above = 0;
        for (std::size_t i = checkpoints_.back().count; i < painted_.size(); ++i)
            above += painted_[i].work;
        workAbove_ = std::min(workAbove_, above);
    }
    return changed;
}

void BoardCanvas::RebuildCells(std::vector<Painted>& now, std::size_t unchanged,
                               IDrawBoard* board) {
    // The newest checkpoint that still holds what it held: none past the
    // first change.
    const Checkpoint* from = nullptr;
    for (const Checkpoint& c : checkpoints_)
        if (c.count <= unchanged) from = &c;
    const std::size_t first = from != nullptr ? from->count : 0;

    // An entity other than a stroke is painted whole within the cells: a
    // mark reads the pixels under its picture before it paints, and the
    // others are drawn through one clip. So the cells grow to hold every
    // such entity that reaches into them.
    const bool shifted = board != nullptr && board->PageMode();
    std::vector<std::size_t> shapes;
    // A shift the canvas sets is a whole number of pixels.
    const bool ownShift = shifting_;
    for (std::size_t i = first; i < now.size(); ++i)
        if (!now[i].stroke || (shifted && !ownShift && !StrokeKind(*now[i].entity, board)))
            shapes.push_back(i);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i : shapes) {
            const QRect& a = now[i].area;
            if (!a.isEmpty() && damage_.Meets(a) && damage_.Mark(a)) grew = true;
        }
    }

    // The cells as the checkpoint (or the base) holds them, then every
    // entity above it that reaches them, in order.
    if (from != nullptr) {
        damage_.ForEachRun([&](const QRect& r) { CopyArea(from->picture, image_, r); });
    } else if (baseRows_) {
        // The base's rows drawn once for all the cells, then taken where marked.
        const QRect rows = damage_.Bounds();
        QImage band(image_.width(), rows.height(), QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::black);
        baseRows_(band, rows.top());
        damage_.ForEachRun([&](const QRect& r) {
            const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(
                    image_.scanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    band.constScanLine(y - rows.top()) + static_cast<std::ptrdiff_t>(r.left()) * 4,
                    bytes);
        });
    } else {
        damage_.ForEachRun([&](const QRect& r) { CopyArea(base_, image_, r); });
    }
    damage_.Freeze();
    std::vector<PassEntity> pass;
    std::vector<Painted*> reached;
    // The shapes of the strokes reached, and whether each kept its group
    // boxes from an earlier repaint: its points are as they were then.
    std::vector<StrokeShape> drawn;
    std::vector<char> settled;
    for (std::size_t i = first; i < now.size(); ++i) {
        Painted& p = now[i];
        if (p.area.isEmpty() || !damage_.Meets(p.area)) continue;
        PassEntity e{p.entity.get(), p.area};
        StrokeShape shape;
        bool keptBoxes = false;
        if (p.stroke && StrokeShapeOf(*p.entity, board, &shape, true)) {
            auto [kept, made] = groups_.try_emplace(p.entity.get());
            if (made) kept->second = GroupBoxes(shape);
            e.groups = &kept->second;
            keptBoxes = !made;
        }
        pass.push_back(e);
        reached.push_back(&p);
        drawn.push_back(shape);
        settled.push_back(keptBoxes ? 1 : 0);
    }
    lastPainted_ = pass.size();
    // On a crowded canvas the newest strokes cover most of the cells: those
    // above the newest entity of another kind are taken newest first, each
    // pixel set once, and the strokes under a pixel already set are passed
    // over. (Outside page mode, where every stroke is drawn by its points.)
    std::size_t split = pass.size();
    while (split > 0 && pass[split - 1].groups != nullptr) --split;
    const bool front = (board == nullptr || !board->PageMode()) && pass.size() - split >= kFrontRun;
    if (!front) split = pass.size();
    RunPaintPass(image_, std::vector<PassEntity>(pass.begin(), pass.begin() + split), board,
                 &damage_);
    if (front) {
        // A refresh's steps leave a settled stroke as it is unless a rescale
        // is pending, so its shape is taken as it was found.
        const bool rescale = board != nullptr && board->RescalePending();
        std::vector<StrokeShape> strokes(pass.size() - split);
        std::vector<char> drawable(strokes.size(), 0);
        for (std::size_t i = split; i < pass.size(); ++i) {
            CEntity& e = *pass[i].entity;
            if (dynamic_cast<CLineEx*>(&e) != nullptr) CLineEx::TraceDraw(dmRefresh);
            StrokeShape& s = strokes[i - split];
            if (!rescale && settled[i] != 0) {
                s = drawn[i];
                SetStrokeReach(e, &s);
                drawable[i - split] = 1;
            } else {
                drawable[i - split] = PrepareStroke(e, board, &s) ? 1 : 0;
            }
        }
        FrontToBack top(image_, damage_);
        for (std::size_t i = pass.size(); i-- > split && top.Open();)
            if (drawable[i - split] != 0) top.Stroke(strokes[i - split], pass[i].groups->data());
        top.Finish();
    }
    // Painting may settle an entity's geometry (a stroke's box), so the
    // areas of those painted are taken again.
    for (Painted* p : reached) p->area = AreaNow(*p);
}

}  // namespace crest::ink
