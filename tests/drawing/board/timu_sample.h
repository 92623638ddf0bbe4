#pragma once
// A question record as the host hands one over, for the question tests.

#include <string>
#include <utility>
#include <vector>

#include "drawing/board/question_records.h"

namespace crest::ink::testing {

inline TIMU MakeTimu(int index, int type, std::string stem, std::vector<std::string> options = {}) {
    TIMU t;
    t.nIndex = index;
    t.nType = type;
    t.strContent = std::move(stem);
    t.arrOptions = std::move(options);
    return t;
}

}  // namespace crest::ink::testing
