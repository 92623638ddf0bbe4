#include "drawing/board/clear_step.h"

#include "drawing/board/entity_globals.h"

namespace crest::ink {

void ClearStep::Execute(CEntityList& list) {
    const bool undoable = list.GetCount() <= CEntityList::kMaxUndoableClear;
    list.ClearAll();
    step_ = undoable ? g_nClearStep : 0;
}

bool ClearStep::Undo(CEntityList& list) const {
    if (!Undoable()) return false;
    for (const auto& e : list.Nodes())
        if (e && e->m_nClearStep == step_) e->m_nClearStep = 0;
    return true;
}

bool ClearStep::Redo(CEntityList& list) const {
    if (!Undoable()) return false;
    // The entities this clear hid are the newest ones up to the first that an
    // earlier, still active clear hides.
    for (const auto& e : list.Nodes()) {
        if (!e) continue;
        if (e->m_nClearStep > 0 && e->m_nClearStep != step_) break;
        e->m_nClearStep = step_;
    }
    return true;
}

}  // namespace crest::ink
