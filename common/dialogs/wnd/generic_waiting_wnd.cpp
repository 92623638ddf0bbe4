/*
 * Shows the waiting message in a label chosen by the options, and reports the window's end to the
 * ticket through a shared state. InitWindow puts the text in once the controls exist; OnDestroy
 * frees the owner and marks the state closed.
 */
#include "common/dialogs/generic_waiting_wnd.h"

#include "common/titles/window_titles.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/window.h"
#include "skin/GenericWaitingWnd.h"
#include "waiting_box_state.h"

namespace crest::dialogs {

namespace skin = crest::skin::GenericWaitingWnd;

CGenericWaitingWnd::CGenericWaitingWnd(std::string message, const WaitingOptions& options,
                                       std::shared_ptr<detail::WaitingBoxState> state)
    : message_(std::move(message)),
      class_name_(options.class_name),
      skin_folder_(options.skin_folder),
      skin_file_(options.skin_file),
      text_control_(options.text_control),
      state_(std::move(state)) {
    // Logs the default folder when the options name none, so the line shows where the skin is
    // looked for.
    WriteLog(options.log,
             "等待窗口xml文件路径：" +
                 (skin_folder_.empty() ? ui::SkinResources::DefaultFolder() : skin_folder_));
}

const ui::BindingTable& CGenericWaitingWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<CGenericWaitingWnd>(titles::kGenericWaiting, {"GenericWaitingWnd.xml"})
            // A build with a skin of its own names its label in the options.
            .BindOptional(&CGenericWaitingWnd::text_, skin::MessageText);
    return table;
}
CREST_UI_REGISTER_WINDOW(CGenericWaitingWnd);

void CGenericWaitingWnd::InitWindow() {
    ui::Label* text =
        text_control_ == skin::MessageText.name ? text_ : Find<ui::Label>(text_control_);
    if (text != nullptr) text->SetText(message_);
}

void CGenericWaitingWnd::OnDestroy() {
    // 0 means that no owner was disabled for this box, so there is none to enable.
    if (disabled_owner_ != 0) win::EnableWindow(disabled_owner_, true);
    if (state_) {
        // The ticket may be read from other threads, so the handle and the flag change under one
        // lock: a reader holding it never sees the box closed with its old handle.
        std::lock_guard lock(state_->mutex);
        state_->hwnd = 0;
        state_->closed = true;
    }
}

}  // namespace crest::dialogs
