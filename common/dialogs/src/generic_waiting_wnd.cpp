/*
 * Shows the message in the waiting box and, when the window goes, enables its owner again and
 * marks the state shared with the ticket as closed.
 */
#include "common/dialogs/generic_waiting_wnd.h"

#include "platform/ui/control.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/window.h"
#include "waiting_box_state.h"

namespace crest::dialogs {

CGenericWaitingWnd::CGenericWaitingWnd(std::string message, const WaitingOptions& options,
                                       std::shared_ptr<detail::WaitingBoxState> state)
    : message_(std::move(message)),
      class_name_(options.class_name),
      skin_folder_(options.skin_folder),
      state_(std::move(state)) {
    WriteLog(options.log,
             "等待窗口xml文件路径：" +
                 (skin_folder_.empty() ? ui::SkinResources::DefaultFolder() : skin_folder_));
}

void CGenericWaitingWnd::InitWindow() {
    if (ui::Control* text = FindControl("MessageText")) text->SetText(message_);
}

// The owner and the shared state must be dealt with before the object may delete itself, because
// both are reached through members.
void CGenericWaitingWnd::OnFinalMessage(win::Hwnd hwnd) {
    SkinnedWindow::OnFinalMessage(hwnd);
    if (disabled_owner_ != 0) win::EnableWindow(disabled_owner_, true);
    if (state_) {
        // The lock ends with this block, before the deletion below; both fields change under it.
        std::lock_guard lock(state_->mutex);
        state_->hwnd = 0;
        state_->closed = true;
    }
    if (owns_self_) delete this;
}

}  // namespace crest::dialogs
