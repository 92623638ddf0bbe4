#include "drawing/board/board_canvas.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "drawing/board/check.h"
#include "drawing/board/entity_list.h"
#include "drawing/board/entity_painter.h"
#include "drawing/board/writing_grid.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {
namespace {

QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// More separate pieces than this are rebuilt as their bounding rectangle.
constexpr int kMaxPieces = 16;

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
    damage_ = QRegion();
    full_ = baseDirty_ = true;
    if (w <= 0 || h <= 0) {
        image_ = base_ = QImage();
        return;
    }
    image_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::black);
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

void BoardCanvas::BuildBase() {
    // A new canvas holds zeros, which show black where no background lies.
    base_ = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
    base_.fill(Qt::black);
    gfx::Canvas dc(&base_);
    if (background_ != nullptr && !background_->isNull() && !drawnSize_.isEmpty())
        dc.StretchBlt(QRect(QPoint(0, 0), drawnSize_), *background_, QRect(),
                      gfx::RasterOp::kSrcCopy, false);
    if (gridMode_ != kNoWritingGrid) DrawWritingGrid(gridMode_, gridArea_, dc);
    baseDirty_ = false;
}

std::vector<BoardCanvas::Painted> BoardCanvas::LiveEntities(CEntityList& drawing) const {
    std::vector<Painted> out;
    const auto& nodes = drawing.Nodes();
    out.reserve(nodes.size());
    const QRect canvas = image_.rect();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CEntity* e = it->get();
        if (e == nullptr || !e->IsLive()) continue;
        out.push_back({e, ToQRect(PaintedArea(*e)) & canvas});
    }
    return out;
}

void BoardCanvas::Rebuild(CEntityList& drawing, IDrawBoard* board) {
    damage_ = QRegion();
    changed_ = full_ = false;
    if (image_.isNull()) return;
    if (baseDirty_ || base_.size() != image_.size()) BuildBase();
    CopyArea(base_, image_, image_.rect());
    gfx::Canvas dc(&image_);
    lastPainted_ = 0;
    const auto& nodes = drawing.Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        CEntity* e = it->get();
        if (e == nullptr || !e->IsLive()) continue;
        e->Draw(board, &dc, dmRefresh);
        ++lastPainted_;
    }
    // The areas after painting: a rescale moves the entities as they paint.
    painted_ = LiveEntities(drawing);
}

QRegion BoardCanvas::Difference(const std::vector<Painted>& now) const {
    std::unordered_map<const CEntity*, std::size_t> where;
    where.reserve(now.size());
    for (std::size_t i = 0; i < now.size(); ++i) where.emplace(now[i].entity, i);
    std::vector<bool> seen(now.size(), false);
    QRegion damage;
    std::size_t last = 0;
    bool any = false;
    for (const Painted& p : painted_) {
        const auto it = where.find(p.entity);
        if (it == where.end()) {
            damage += p.area;  // gone: erased, undone or cleared
            continue;
        }
        const std::size_t j = it->second;
        seen[j] = true;
        if (now[j].area != p.area || (any && j < last)) {
            damage += p.area;  // moved, or now painted in another order
            damage += now[j].area;
            continue;
        }
        last = j, any = true;
    }
    for (std::size_t j = 0; j < now.size(); ++j)
        if (!seen[j]) damage += now[j].area;  // shown again or new
    return damage;
}

QRegion BoardCanvas::Update(CEntityList& drawing, IDrawBoard* board) {
    if (image_.isNull()) return QRegion();
    if (baseDirty_ || full_ || base_.size() != image_.size()) {
        Rebuild(drawing, board);
        return QRegion(image_.rect());
    }
    if (!changed_ && damage_.isEmpty()) return QRegion();
    QRegion damage = std::exchange(damage_, QRegion()) & image_.rect();
    changed_ = false;
    std::vector<Painted> now = LiveEntities(drawing);
    lastPainted_ = 0;

    // The common case: what was painted is still there, unchanged, and
    // newer entities lie on top of it.
    bool onTop = damage.isEmpty() && painted_.size() <= now.size();
    for (std::size_t i = 0; onTop && i < painted_.size(); ++i)
        onTop = painted_[i].entity == now[i].entity && painted_[i].area == now[i].area;
    if (onTop) {
        QRegion changed;
        gfx::Canvas dc(&image_);
        for (std::size_t i = painted_.size(); i < now.size(); ++i) {
            changed += now[i].area;
            now[i].entity->Draw(board, &dc, dmRefresh);
            now[i].area = ToQRect(PaintedArea(*now[i].entity)) & image_.rect();
            changed += now[i].area;
            ++lastPainted_;
        }
        painted_ = std::move(now);
        return changed;
    }

    damage += Difference(now);
    damage &= image_.rect();
    if (!damage.isEmpty()) RebuildArea(damage, now, board);
    painted_ = std::move(now);
    return damage;
}

void BoardCanvas::RebuildArea(QRegion area, std::vector<Painted>& now, IDrawBoard* board) {
    // A mark reads the pixels under its picture before it paints, so the
    // area grows to hold every mark that reaches into it; a mark stretched
    // to another size reads beside the pixel it writes, so its piece must
    // also hold it whole.
    bool stretchedMark = false;
    for (int pass = 0; pass < 8; ++pass) {
        QRegion grown = area;
        for (const Painted& p : now) {
            const auto* mark = dynamic_cast<const CCheck*>(p.entity);
            if (mark == nullptr || !area.intersects(p.area)) continue;
            grown += p.area;
            stretchedMark = stretchedMark || mark->m_nSize != 20;
        }
        if (grown == area) break;
        area = grown;
    }
    if (stretchedMark || area.rectCount() > kMaxPieces) area = QRegion(area.boundingRect());

    // Each piece: the base copied back, then every entity that reaches it
    // painted in order, clipped to it.
    std::vector<Painted*> reached;
    for (Painted& p : now)
        if (area.intersects(p.area)) reached.push_back(&p);
    lastPainted_ = reached.size();
    gfx::Canvas dc(&image_);
    for (const QRect& r : area) {
        CopyArea(base_, image_, r);
        dc.SetClip(r);
        for (const Painted* p : reached)
            if (r.intersects(p->area)) p->entity->Draw(board, &dc, dmRefresh);
    }
    // Painting may settle an entity's geometry (a stroke's box), so the
    // areas of those painted are taken again.
    for (Painted* p : reached) p->area = ToQRect(PaintedArea(*p->entity)) & image_.rect();
}

}  // namespace crest::ink
