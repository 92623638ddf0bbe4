#pragma once
// The logout card that the main window shows modally: the logged-in user's
// photo, staff number, name and role, and a log-out button. Its modal loop
// ends with 1 for log out ("zhuxiaoBtn") and 2 for both close buttons.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/skinned_window.h"
#include "shell/logout_card.h"

namespace lectern {

inline constexpr int kLogoutConfirmed = 1;
inline constexpr int kLogoutClosed = 2;

class CLogoutWnd : public crest::ui::SkinnedWindow {
  public:
    CLogoutWnd() = default;

    std::string GetWindowClassName() const override { return "LogoutWnd"; }
    std::string GetSkinFile() override { return "LogoutWnd.xml"; }
    void InitWindow() override;
    void Notify(crest::ui::NotifyMsg& msg) override;

    // Fills the card (now, or when the window is made if it is not yet).
    void SetUserInfo(std::uint16_t kind, const std::string& photo, const std::string& staff_number,
                     const std::string& name, const std::string& subject, int user_type);

  private:
    void Apply(const LogoutCard& card);

    std::optional<LogoutCard> card_;
};

}  // namespace lectern
