/*
 * Shows a logout card in the window and closes it with a code that tells confirmation from
 * dismissal. SetUserInfo may be called before or after the controls exist: the card is kept in
 * card_, and InitWindow applies it if it came first.
 */
#include "shell/logout_wnd.h"

#include "platform/ui/control.h"
#include "platform/ui/notify.h"

namespace lectern {

namespace ui = crest::ui;

void CLogoutWnd::InitWindow() {
    if (card_) Apply(*card_);
}

void CLogoutWnd::SetUserInfo(std::uint16_t kind, const std::string& photo,
                             const std::string& staff_number, const std::string& name,
                             const std::string& subject, int user_type) {
    card_ = MakeLogoutCard(kind, photo, staff_number, name, subject, user_type);
    // Without a root there are no controls to fill yet; InitWindow does it later.
    if (Root() != nullptr) Apply(*card_);
}

void CLogoutWnd::Apply(const LogoutCard& card) {
    if (card.show_user) {
        // Each control is looked up and skipped if absent, so a skin may leave some out.
        for (const char* name : {"touxiang", "gonghaoText", "xingmingText", "shenfenText",
                                 "gonghao", "xingming", "shenfen"})
            if (ui::Control* c = FindControl(name)) c->SetVisible(true);
        if (ui::Control* c = FindControl("touxiang")) c->SetBkImage(card.photo);
        if (ui::Control* c = FindControl("gonghao")) c->SetText(card.staff_number);
        if (ui::Control* c = FindControl("xingming")) c->SetText(card.name);
        if (card.role)
            if (ui::Control* c = FindControl("shenfen")) c->SetText(*card.role);
    }
    if (card.show_message)
        if (ui::Control* c = FindControl("MessageText")) c->SetVisible(true);
}

void CLogoutWnd::Notify(ui::NotifyMsg& msg) {
    if (msg.type != ui::kNotifyClick) return;
    // The close code is the only thing that tells the two outcomes apart.
    if (msg.senderName == "zhuxiaoBtn")
        Close(kLogoutConfirmed);
    else if (msg.senderName == "CloseBtn" || msg.senderName == "guanbiBtn")
        Close(kLogoutClosed);
}

}  // namespace lectern
