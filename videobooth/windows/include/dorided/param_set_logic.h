#pragma once
// What the settings window decides, apart from its controls: whether a click
// on a drop-down button (or its text field) asks for the list, how a list
// that closed leaves the button, and which slider values go to the client
// window as brightness.
//
// A list that loses the focus because its own text field was clicked stays
// marked open, so that the click then only closes it; a click anywhere else
// marks it closed, so the next click on the field opens it again.

#include <optional>

namespace crest::booth {

enum class BoothList { kDevice, kRatio };

class ParamSetLogic {
  public:
    // A click on the list's button or field: true when the list is to be
    // asked for; false when it stood open (it is then marked closed).
    bool OnListClicked(BoothList list);
    void OnListOpened(BoothList list);
    // The list closed; `inField` when the cursor was over its text field.
    void OnListClosed(BoothList list, bool inField);
    bool IsOpen(BoothList list) const;

    // The slider shows `value`: the brightness to send, or nullopt when that
    // value went last (a press and its release on one place send once).
    std::optional<int> OnSliderValue(int value);
    // The client window set the slider: nothing is sent for it.
    void OnSliderSet(int value) { sent_ = value; }

  private:
    bool& Flag(BoothList list) { return list == BoothList::kDevice ? device_ : ratio_; }

    bool device_ = false;
    bool ratio_ = false;
    std::optional<int> sent_;
};

}  // namespace crest::booth
