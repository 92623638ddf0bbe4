#pragma once
// The drawing: entities newest first. An erased entity stands twice, at its
// old place and again at the head; a clear hides entities with its step
// number so that it can be undone. Empty entries (from a document) are
// skipped by every walk.

#include <cstddef>
#include <deque>
#include <memory>

#include "drawing/board/entity.h"

namespace crest::ink {

class ArchiveWriter;

class CEntityList {
  public:
    // Above this many nodes a clear deletes instead of hiding.
    static constexpr std::size_t kMaxUndoableClear = 1000;

    void SetBoard(IDrawBoard* board) { m_pBoard = board; }
    IDrawBoard* Board() const { return m_pBoard; }

    bool AddEntity(std::unique_ptr<CEntity> e);
    // Appends at the tail (reading a document); null adds an empty entry.
    void AppendEntity(std::unique_ptr<CEntity> e);
    bool HasId(int id) const;
    // The first entity (live or not) with that id, or null.
    CEntity* FindById(int id) const;

    // Picks the newest live entity under pt (board coordinates) and updates
    // the selection; answers its 1-based position counted over every node,
    // or 0 when nothing was hit.
    std::size_t HitTest(Point pt, bool bNoTrack, bool bShowTracker);
    // Erases the newest live entity under pt; false only for an empty list.
    bool EraseAt(Point pt);
    // HitTest(pt, true, false), then the hit entity's SetFillColor(c).
    std::size_t FillAt(Point pt, ColorRef c);
    // The undoable clear (or, above 1000 nodes, RemoveAllEntities).
    void ClearAll();
    void RemoveAllEntities();

    // Writes the count of live entities and each of them, newest first.
    void Serialize(ArchiveWriter& ar) const;

    std::size_t GetCount() const { return nodes_.size(); }
    bool IsEmpty() const { return nodes_.empty(); }
    // The entity at a 1-based position (null for an empty entry or out of range).
    CEntity* At(std::size_t pos) const;
    std::size_t LiveCount() const;
    // The nodes, head (newest) first; entries may be null.
    const std::deque<std::shared_ptr<CEntity>>& Nodes() const { return nodes_; }
    // Takes the head node out (the undo of the newest step).
    std::shared_ptr<CEntity> RemoveHead();
    // Puts a node back at the head (redo).
    void AddHead(std::shared_ptr<CEntity> e);
    void Swap(CEntityList& other) noexcept {
        nodes_.swap(other.nodes_);
        std::swap(m_pSelected, other.m_pSelected);
    }

    CEntity* m_pSelected = nullptr;

  private:
    IDrawBoard* m_pBoard = nullptr;
    // The same object may stand twice (erased); shared ownership deletes it once.
    std::deque<std::shared_ptr<CEntity>> nodes_;
};

}  // namespace crest::ink
