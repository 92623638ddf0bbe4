#pragma once
// The three drawing modes, one object each: dmNormal (invalidate the bounds),
// dmSelected (show the tracker and let the user drag), dmRefresh (paint).

#include "drawing/board/entity.h"

namespace crest::ink {

class DrawModeHandler {
  public:
    virtual ~DrawModeHandler() = default;
    virtual void Run(CEntity& e, IDrawBoard* board, gfx::Canvas* dc) const = 0;
};

// The handler of a drawMode value, or null for a value with no meaning.
const DrawModeHandler* HandlerForMode(int drawMode);

// The steps of dmRefresh alone, which a fill block runs in every mode.
void RunRefresh(CEntity& e, IDrawBoard* board, gfx::Canvas* dc);

// The operation record of a move: (15, 0) then the displacement three times.
void RecordMove(IDrawBoard& board, Point delta, std::uint32_t notice);

}  // namespace crest::ink
