#pragma once
// The logout card that the main window shows modally: the logged-in user's
// photo, staff number, name and role, and a log-out button. Its modal loop
// ends with 1 for log out ("zhuxiaoBtn") and 2 for both close buttons.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"
#include "shell/logout_card.h"

namespace lectern {

inline constexpr int kLogoutConfirmed = 1;
inline constexpr int kLogoutClosed = 2;

class CLogoutWnd : public crest::ui::SkinnedWindow {
  public:
    CLogoutWnd() = default;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    void InitWindow() override;

    // Fills the card (now, or when the window is made if it is not yet).
    void SetUserInfo(std::uint16_t kind, const std::string& photo, const std::string& staff_number,
                     const std::string& name, const std::string& subject, int user_type);

  private:
    void Apply(const LogoutCard& card);
    void OnLogout() { Close(kLogoutConfirmed); }
    void OnClose() { Close(kLogoutClosed); }

    std::optional<LogoutCard> card_;
    crest::ui::Control* photo_ = nullptr;
    crest::ui::Label* staffNumber_ = nullptr;
    crest::ui::Label* name_ = nullptr;
    crest::ui::Label* role_ = nullptr;
    crest::ui::Label* staffNumberLabel_ = nullptr;
    crest::ui::Label* nameLabel_ = nullptr;
    crest::ui::Label* roleLabel_ = nullptr;
    crest::ui::Label* message_ = nullptr;
};

}  // namespace lectern
