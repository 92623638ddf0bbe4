#pragma once
// A move of one entity as an undoable step, found by its id (the board's
// stable id), never by pointer: the step survives undo and redo moving the
// entity between lists.

#include "drawing/board/entity_list.h"

namespace crest::ink {

class MoveStep {
  public:
    MoveStep(int entityId, Point delta) : id_(entityId), delta_(delta) {}

    // Moves the entity by the displacement (its ReDraw); false when no
    // entity of the list has the id.
    bool Execute(CEntityList& list, IDrawBoard* board) const { return Apply(list, board, delta_); }
    bool Undo(CEntityList& list, IDrawBoard* board) const {
        return Apply(list, board, Point{} - delta_);
    }

    int EntityId() const { return id_; }
    Point Delta() const { return delta_; }

  private:
    bool Apply(CEntityList& list, IDrawBoard* board, Point d) const;

    int id_;
    Point delta_;
};

}  // namespace crest::ink
