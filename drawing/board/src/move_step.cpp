/*
 * Shifts the entity with the stored id through its ReDraw, returning false when the list has none;
 * a null board skips just the invalidation.
 */
#include "drawing/board/move_step.h"

namespace crest::ink {

bool MoveStep::Apply(CEntityList& list, IDrawBoard* board, Point d) const {
    CEntity* e = list.FindById(id_);
    if (e == nullptr) return false;
    e->ReDraw(board, d.x, d.y);
    if (board != nullptr) board->Invalidate(nullptr, true);
    return true;
}

}  // namespace crest::ink
