/*
 * Builds a box's two endings; both carry the mask, only confirming carries the target.
 */
#include "deskpanel/board/notice_logic.h"

namespace deskpanel {

BoxEnd NoticeBoxLogic::OnConfirm() const { return {kBoxConfirmed, mask_, confirmTarget_}; }

BoxEnd NoticeBoxLogic::OnDismiss() const { return {kBoxDismissed, mask_, 0}; }

}  // namespace deskpanel
