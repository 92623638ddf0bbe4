#pragma once
// Board operations the session calls, in the session's terms: each hands
// over to the board's operation of the same name.

#include <vector>

#include "drawing/board/paint_board.h"
#include "drawing/board/question_records.h"

namespace crest::ink {

namespace seam {

// The board's question layout: lays out the host's questions as pages.
void SetTiMus(PaintBoard& board, int mode, const std::vector<TIMU>& questions,
              const TiMuFlags& flags);
// The board's page strip: scrolls to the first question page.
void ScrollToShiTi(PaintBoard& board);

}  // namespace seam
}  // namespace crest::ink
