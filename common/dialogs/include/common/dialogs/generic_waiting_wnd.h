#pragma once
// The waiting box: the message under a turning mark, no buttons. It lives
// until its ticket closes it (see waiting_window.h); the window layer owns it.

#include <memory>
#include <string>

#include "common/dialogs/waiting_window.h"
#include "platform/ui/bindings.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace crest::dialogs {

class CGenericWaitingWnd : public ui::SkinnedWindow {
  public:
    CGenericWaitingWnd(std::string message, const WaitingOptions& options,
                       std::shared_ptr<detail::WaitingBoxState> state);

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetWindowClassName() const override { return class_name_; }
    std::string GetSkinFolder() override { return skin_folder_; }
    std::string GetSkinFile() override { return skin_file_; }
    void InitWindow() override;
    void OnDestroy() override;

    // The owner was disabled for this box and is enabled again when it goes.
    void SetDisabledOwner(win::Hwnd owner) { disabled_owner_ = owner; }

  private:
    std::string message_;
    std::string class_name_;
    std::string skin_folder_;
    std::string skin_file_;
    std::string text_control_;
    std::shared_ptr<detail::WaitingBoxState> state_;
    ui::Label* text_ = nullptr;
    win::Hwnd disabled_owner_ = 0;
};

}  // namespace crest::dialogs
