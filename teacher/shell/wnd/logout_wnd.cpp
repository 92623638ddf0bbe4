/*
 * Fills the logout window with a user's details, a message or both, and routes its buttons.
 * SetUserInfo builds a card and keeps it in card_, so the data may arrive before or after the
 * controls exist. InitWindow applies a card that came early; a later one is applied at once.
 */
#include "shell/logout_wnd.h"

#include <initializer_list>

#include "platform/ui/bindings.h"
#include "skin/LogoutWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace skin = crest::skin::LogoutWnd;

const ui::BindingTable& CLogoutWnd::Table() {
    // Built on the first call and shared by later ones; it holds member pointers, not the controls
    // of one window.
    static const ui::BindingTable table =
        ui::Bindings<CLogoutWnd>("LogoutWnd", {"LogoutWnd.xml"})
            .Bind(&CLogoutWnd::photo_, skin::touxiang)
            .Bind(&CLogoutWnd::staffNumber_, skin::gonghao)
            .Bind(&CLogoutWnd::name_, skin::xingming)
            .Bind(&CLogoutWnd::role_, skin::shenfen)
            .Bind(&CLogoutWnd::staffNumberLabel_, skin::gonghaoText)
            .Bind(&CLogoutWnd::nameLabel_, skin::xingmingText)
            .Bind(&CLogoutWnd::roleLabel_, skin::shenfenText)
            .Bind(&CLogoutWnd::message_, skin::MessageText)
            .OnClick(skin::zhuxiaoBtn, &CLogoutWnd::OnLogout)
            .OnClick(skin::CloseBtn, &CLogoutWnd::OnClose)
            .OnClick(skin::guanbiBtn, &CLogoutWnd::OnClose);
    return table;
}
CREST_UI_REGISTER_WINDOW(CLogoutWnd);

void CLogoutWnd::InitWindow() {
    if (card_) Apply(*card_);
}

void CLogoutWnd::SetUserInfo(std::uint16_t kind, const std::string& photo,
                             const std::string& staff_number, const std::string& name,
                             const std::string& subject, int user_type) {
    card_ = MakeLogoutCard(kind, photo, staff_number, name, subject, user_type);
    // Apply uses the bound controls without null checks, so it has to wait until the window has
    // its root.
    if (Root() != nullptr) Apply(*card_);
}

// The two flags are independent: a card can turn on the user part, the message, both or neither.
void CLogoutWnd::Apply(const LogoutCard& card) {
    if (card.show_user) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 photo_, staffNumberLabel_, nameLabel_, roleLabel_, staffNumber_, name_, role_})
            c->SetVisible(true);
        photo_->SetBkImage(card.photo);
        staffNumber_->SetText(card.staff_number);
        name_->SetText(card.name);
        // A card without a role leaves the text of role_ as it is.
        if (card.role) role_->SetText(*card.role);
    }
    if (card.show_message) message_->SetVisible(true);
}

}  // namespace lectern
