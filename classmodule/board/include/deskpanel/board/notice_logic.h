#pragma once
// How the small notice boxes end. A box is given the mask it stands on (if
// any) and, for a question, the window that must hear of a confirmation;
// it closes that mask only and tells that window only, never one that a
// title search would find.

#include "platform/win/types.h"

namespace deskpanel {

// The box's modal results.
inline constexpr int kBoxConfirmed = 1;
inline constexpr int kBoxDismissed = 0;

struct BoxEnd {
    int result = kBoxDismissed;
    crest::win::Hwnd closeMask = 0;  // gets WM_CLOSE (0: none)
    crest::win::Hwnd notify = 0;     // gets UM_WND_COMMAND (0, 0) (0: none)
    bool operator==(const BoxEnd&) const = default;
};

class NoticeBoxLogic {
  public:
    NoticeBoxLogic(crest::win::Hwnd mask, crest::win::Hwnd confirmTarget)
        : mask_(mask), confirmTarget_(confirmTarget) {}

    // "comfirm" of a question.
    BoxEnd OnConfirm() const;
    // "close" of every box (the X, "再想想", "知道了").
    BoxEnd OnDismiss() const;

  private:
    crest::win::Hwnd mask_;
    crest::win::Hwnd confirmTarget_;
};

}  // namespace deskpanel
