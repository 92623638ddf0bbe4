#pragma once
// Board operations the session calls that the board does not offer yet.
// Each logs that it is missing and does what the operation does when it
// has nothing to do; each is replaced by the board's own operation of the
// same name once the board has it.

#include <vector>

#include "drawing/board/paint_board.h"
#include "drawing/board/question_records.h"

namespace crest::ink {

struct QuestionFlags;

namespace seam {

// The board's question layout: lays out the host's questions as pages.
void SetTiMus(PaintBoard& board, int mode, const std::vector<TIMU>& questions,
              const QuestionFlags& flags);
// The board's page strip: scrolls to the first question page.
void ScrollToShiTi(PaintBoard& board);

}  // namespace seam
}  // namespace crest::ink
