/*
 * Keeps the board's entities newest first and does hit testing, selection, erasing, clearing and
 * saving on them. Erasing and clearing hide entities by flags instead of deleting them, so these
 * steps can be undone, and most loops skip what is not live. An erased entity stands in the list
 * twice, which is why nodes share ownership. m_pSelected is a bare pointer, so the code that drops
 * nodes has to reset it.
 */
#include "drawing/board/entity_list.h"

#include <algorithm>
#include <utility>

#include "drawing/board/archive.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/entity_painter.h"
#include "platform/gfx/canvas.h"

namespace crest::ink {

bool CEntityList::AddEntity(std::unique_ptr<CEntity> e) {
    // New entities go to the front, where hit testing finds them before those they cover.
    nodes_.push_front(std::shared_ptr<CEntity>(std::move(e)));
    return true;
}

// Used when loading: entries are saved front to back, so appending keeps their order.
void CEntityList::AppendEntity(std::unique_ptr<CEntity> e) {
    nodes_.push_back(std::shared_ptr<CEntity>(std::move(e)));
}

bool CEntityList::HasId(int id) const { return FindById(id) != nullptr; }

CEntity* CEntityList::FindById(int id) const {
    for (const auto& e : nodes_)
        if (e && e->m_nId == id) return e.get();
    return nullptr;
}

// Positions count from 1, which leaves 0 free to mean no hit; 0 and positions past the end give
// null.
CEntity* CEntityList::At(std::size_t pos) const {
    return (pos >= 1 && pos <= nodes_.size()) ? nodes_[pos - 1].get() : nullptr;
}

std::size_t CEntityList::LiveCount() const {
    std::size_t n = 0;
    for (const auto& e : nodes_)
        if (e && e->IsLive()) ++n;
    return n;
}

// Finds the newest live entity under the point, moves the selection to it and returns its
// position, or 0. A miss also drops the selection. With bNoTrack the entity is selected without
// starting a drag.
std::size_t CEntityList::HitTest(Point pt, bool bNoTrack, bool bShowTracker) {
    if (nodes_.empty()) return 0;
    std::size_t hitPos = 0;
    CEntity* hit = nullptr;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        CEntity* e = nodes_[i].get();
        if (e == nullptr || !e->IsLive()) continue;
        if (e->Pick(pt)) {
            hit = e;
            hitPos = i + 1;
            if (m_pBoard != nullptr) m_pBoard->SendToParent(UM_ENTITY_PICKED, hitPos, 0);
            break;
        }
    }
    std::unique_ptr<gfx::Canvas> dc = m_pBoard ? m_pBoard->WindowDC() : nullptr;
    if (hit != nullptr) {
        if (hit == m_pSelected) {
            if (!bNoTrack) hit->Draw(m_pBoard, dc.get(), dmSelected);
        } else {
            if (m_pSelected != nullptr) {
                // Normal mode invalidates the old entity's area, which removes its tracker from
                // the screen.
                m_pSelected->Draw(m_pBoard, dc.get(), dmNormal);
                m_pSelected = nullptr;
            }
            // Set before drawing, because selected mode also runs the drag.
            m_pSelected = hit;
            if (bNoTrack) {
                if (bShowTracker && dc) DrawTracker(hit->m_tracker, *dc);
            } else {
                hit->SetHoverCursor();
                hit->Draw(m_pBoard, dc.get(), dmSelected);
            }
        }
    } else if (m_pSelected != nullptr) {
        m_pSelected->Draw(m_pBoard, dc.get(), dmNormal);
        m_pSelected = nullptr;
    }
    return hitPos;
}

// Hides the newest live entity under the point and adds a second node for it at the front as the
// record of the erase. Returns true even if nothing was hit; only an empty list gives false.
bool CEntityList::EraseAt(Point pt) {
    if (nodes_.empty()) return false;
    g_nEraseProbe = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        // A copy, as push_front moves the entity away from index i.
        const std::shared_ptr<CEntity> e = nodes_[i];
        if (!e || !e->IsLive()) continue;
        // Counts the live entities tried: a hit on the third leaves 3.
        ++g_nEraseProbe;
        if (e->Pick(pt)) {
            if (e.get() == m_pSelected) m_pSelected = nullptr;
            nodes_.push_front(e);
            e->m_bErased = 1;
            if (m_pBoard != nullptr) m_pBoard->Invalidate(nullptr, true);
            break;
        }
    }
    return true;
}

std::size_t CEntityList::FillAt(Point pt, ColorRef c) {
    // Picks without a drag or tracker, though the selection still moves to the filled entity.
    const std::size_t pos = HitTest(pt, true, false);
    if (pos != 0) {
        At(pos)->SetFillColor(c);
        if (m_pBoard != nullptr) m_pBoard->Invalidate(nullptr, true);
    }
    return pos;
}

void CEntityList::ClearAll() {
    // Above the limit the entities are deleted for good. ClearStep::Execute makes the same
    // comparison beforehand to know whether an undo exists.
    if (nodes_.size() > kMaxUndoableClear) {
        RemoveAllEntities();
        return;
    }
    ++g_nClearStep;
    for (const auto& e : nodes_) {
        if (!e) continue;
        // Entities beyond this one were hidden by an earlier clear and must keep its number. If
        // the two newest have step 0 and the rest step 1, clear 2 marks just those two.
        if (e->m_nClearStep > 0 && e->m_nClearStep != g_nClearStep) break;
        e->m_nClearStep = g_nClearStep;
    }
}

void CEntityList::RemoveAllEntities() {
    // Every object is deleted once, with its last reference; the erased flag
    // of an object standing twice is cleared as its first node goes.
    while (!nodes_.empty()) {
        std::shared_ptr<CEntity> e = std::move(nodes_.back());
        nodes_.pop_back();
        if (e && e->m_bErased && e.use_count() > 1) e->m_bErased = 0;
    }
    // The entity it pointed to may be gone.
    m_pSelected = nullptr;
}

std::shared_ptr<CEntity> CEntityList::RemoveHead() {
    if (nodes_.empty()) return nullptr;
    std::shared_ptr<CEntity> e = std::move(nodes_.front());
    nodes_.pop_front();
    // An erased entity may have a second node further back, so the selection is dropped only when
    // no node for it remains.
    if (e.get() == m_pSelected && !std::count(nodes_.begin(), nodes_.end(), e))
        m_pSelected = nullptr;
    return e;
}

void CEntityList::AddHead(std::shared_ptr<CEntity> e) { nodes_.push_front(std::move(e)); }

void CEntityList::Serialize(ArchiveWriter& ar) const {
    // The count must use the same test as the loop, or a reader would expect the wrong number of
    // entries.
    ar.WriteCount(static_cast<std::uint32_t>(LiveCount()));
    for (const auto& e : nodes_) {
        if (!e || !e->IsLive()) continue;
        ar.WriteObjectTag(e->ClassName());
        e->Serialize(ar);
    }
}

}  // namespace crest::ink
