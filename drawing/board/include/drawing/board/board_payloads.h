#pragma once
// The data the board's messages carry, as payloads of platform/win. Any
// process may post to the board's handle, and only integers cross between
// processes, so a message that should carry data and arrives without its
// payload is ignored: an integer is never taken for an address.
//
//   UM_DRAW_DONE (3040) to the board      std::string: the address of a page to capture
//   UM_PAGE_PART (3042) to the board      PagePart: one captured page, now the board's
//   UM_OPEN_PICTURES (3044) to the board  std::string: picture paths separated by "|"
//   UM_INPUT_DONE (3045) to the parent    InputDone (sent, borrowed for the call)
//   UM_IMAGE_PASTED (2827) to the parent  std::string: the saved picture (borrowed)
//   UM_LOAD_COMPELETE (3041) to the parent AnswerReport: a question's answer; posted
//                                          with a copy, sent with the board's own record

#include <memory>
#include <string>

#include "drawing/board/geometry.h"
#include "drawing/board/question_records.h"
#include "platform/win/payload.h"
#include "platform/win/types.h"

namespace crest::ink {

struct PagePart final : win::Payload {
    explicit PagePart(std::unique_ptr<PICTUREPAGE> p) : page(std::move(p)) {}
    std::unique_ptr<PICTUREPAGE> page;
};

// wParam is the question's position in the board's list.
struct AnswerReport final : win::Payload {
    // A copy for a post (the parent's then).
    explicit AnswerReport(const TIMU& copy)
        : owned(std::make_unique<TIMU>(copy)), record(owned.get()) {}
    // The board's own record, for a send.
    explicit AnswerReport(const TIMU* own) : record(own) {}
    std::unique_ptr<TIMU> owned;
    const TIMU* record = nullptr;
};

struct InputDone final : win::Payload {
    std::string text;
    Rect rect;  // window coordinates of the board
};

}  // namespace crest::ink
