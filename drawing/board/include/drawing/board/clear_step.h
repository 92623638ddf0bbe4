#pragma once
// The clear as an undoable step: it hides the drawing under a new clear
// number, and undoing it shows the entities carrying that number again.

#include "drawing/board/entity_list.h"

namespace crest::ink {

class ClearStep {
  public:
    // Clears the list (CEntityList::ClearAll). A clear of more than 1000
    // nodes deletes the drawing and cannot be undone.
    void Execute(CEntityList& list);
    // Shows the entities hidden by this clear; false when it cannot be undone.
    bool Undo(CEntityList& list) const;
    // Hides them again.
    bool Redo(CEntityList& list) const;

    int Step() const { return step_; }
    bool Undoable() const { return step_ > 0; }

  private:
    int step_ = 0;
};

}  // namespace crest::ink
