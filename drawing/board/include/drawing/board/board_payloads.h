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

struct InputDone final : win::Payload {
    std::string text;
    Rect rect;  // window coordinates of the board
};

}  // namespace crest::ink
