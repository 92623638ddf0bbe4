/*
 * Passes the session's question calls on to the board, handing the questions over by pointer.
 */
#include "board_seams.h"

namespace crest::ink::seam {

void SetTiMus(PaintBoard& board, int mode, const std::vector<TIMU>& questions,
              const TiMuFlags& flags) {
    // Points into questions without copying, so the pointers hold only while the caller's vector
    // lives unchanged.
    std::vector<const TIMU*> records;
    records.reserve(questions.size());
    for (const TIMU& q : questions) records.push_back(&q);
    board.SetTiMus(mode, records, flags);
}

void ScrollToShiTi(PaintBoard& board) { board.ScrollToShiTi(); }

}  // namespace crest::ink::seam
