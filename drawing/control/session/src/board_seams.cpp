/*
 * Takes the session's two question calls and answers each with a logged warning: the question
 * count and the mode are reported, and the board is left untouched.
 */
#include "board_seams.h"

#include <spdlog/spdlog.h>

#include "drawing/control/session/capture_session.h"

namespace crest::ink::seam {

void SetTiMus(PaintBoard&, int mode, const std::vector<TIMU>& questions, const QuestionFlags&) {
    spdlog::warn(
        "drawing control: the board lays out no questions yet ({} questions, mode {} dropped)",
        questions.size(), mode);
}

void ScrollToShiTi(PaintBoard&) {
    spdlog::warn("drawing control: the board has no page strip to scroll to its questions yet");
}

}  // namespace crest::ink::seam
