#pragma once
// The waiting box: the message under a turning mark, no buttons. It lives
// until its ticket closes it (see waiting_window.h), and deletes itself when
// its window goes.

#include <memory>
#include <string>

#include "common/dialogs/waiting_window.h"
#include "platform/ui/skinned_window.h"

namespace crest::dialogs {

class CGenericWaitingWnd : public ui::SkinnedWindow {
  public:
    CGenericWaitingWnd(std::string message, const WaitingOptions& options,
                       std::shared_ptr<detail::WaitingBoxState> state);

    std::string GetWindowClassName() const override { return class_name_; }
    std::string GetSkinFile() override { return "GenericWaitingWnd.xml"; }
    std::string GetSkinFolder() override { return skin_folder_; }
    void InitWindow() override;
    void OnFinalMessage(win::Hwnd hwnd) override;

    // From now on the window deletes this object when it goes.
    void OwnSelf() { owns_self_ = true; }
    // The owner was disabled for this box and is enabled again when it goes.
    void SetDisabledOwner(win::Hwnd owner) { disabled_owner_ = owner; }

  private:
    std::string message_;
    std::string class_name_;
    std::string skin_folder_;
    std::shared_ptr<detail::WaitingBoxState> state_;
    win::Hwnd disabled_owner_ = 0;
    bool owns_self_ = false;
};

}  // namespace crest::dialogs
