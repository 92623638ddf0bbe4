/*
 * Keeps one open mark for each drop-down and the last brightness exchanged with the client window.
 */
#include "dorided/param_set_logic.h"

namespace crest::booth {

bool ParamSetLogic::OnListClicked(BoothList list) {
    bool& open = Flag(list);
    if (!open) return true;
    open = false;
    return false;
}

void ParamSetLogic::OnListOpened(BoothList list) { Flag(list) = true; }

void ParamSetLogic::OnListClosed(BoothList list, bool inField) {
    if (!inField) Flag(list) = false;
}

bool ParamSetLogic::IsOpen(BoothList list) const {
    return list == BoothList::kDevice ? device_ : ratio_;
}

// sent_ starts empty, so even a first 0 is sent. After OnSliderSet(50), a 50 gives nullopt and 60
// is sent.
std::optional<int> ParamSetLogic::OnSliderValue(int value) {
    if (sent_ == value) return std::nullopt;
    sent_ = value;
    return value;
}

}  // namespace crest::booth
