/*
 * Connects the console's main window to MainWndLogic in both directions. The binding table sends
 * clicks, selections, messages and timers to the logic, which decides what they mean. The
 * remaining methods carry out requests on the window: they change controls by name, show prompts
 * and cards, and drive the tray menu. The logic is started from InitWindow, not from the
 * constructor.
 */
#include "console/main_wnd.h"

#include <glog/logging.h>

#include "common/dialogs/prompt_window.h"
#include "console/console_messages.h"
#include "platform/ui/window_owner.h"
#include "platform/win/input.h"
#include "shell/logout_wnd.h"
#include "shell/praise_wnd.h"
#include "shell/startup_globals.h"
#include "skin/MainWnd.h"
#include "skin/MainWnd2.h"

namespace lectern {

using crest::ui::Bindings;
using crest::ui::BindingTable;
using crest::ui::InEvery;
// The two skins (the group-teaching one second): every bound control is in both.
namespace one = crest::skin::MainWnd;
namespace two = crest::skin::MainWnd2;

const BindingTable& CMainWnd::Table() {
    // The lambda fills a function-local static, so the table is built once, on the first call, and
    // every window of this class shares it.
    static const BindingTable table = [] {
        Bindings<CMainWnd> b(kMainWndClass, {"MainWnd.xml", "MainWnd2.xml"});
        // Each member is bound to the control of both skins, so it is filled whichever skin
        // GetSkinFile picks. A control added to one skin only does not fit this pattern.
        b.Bind(&CMainWnd::topLay_, InEvery(one::MTopLay, two::MTopLay))
            .Bind(&CMainWnd::middleLay_, InEvery(one::MMiddleLay, two::MMiddleLay))
            .Bind(&CMainWnd::bottomLay_, InEvery(one::MBottomLay, two::MBottomLay))
            .Bind(&CMainWnd::switchTab_, InEvery(one::SwitchTab, two::SwitchTab))
            .Bind(&CMainWnd::campusNetworkBtn_,
                  InEvery(one::CampusNetworkBtn, two::CampusNetworkBtn))
            .Bind(&CMainWnd::bkControl_, InEvery(one::BkControl, two::BkControl))
            .Bind(&CMainWnd::setBtn_, InEvery(one::setBtn, two::setBtn))
            .Bind(&CMainWnd::loginNameBtn_, InEvery(one::LoginNameBtn, two::LoginNameBtn))
            .Bind(&CMainWnd::loginPictureBtn_, InEvery(one::LoginPictureBtn, two::LoginPictureBtn))
            .Bind(&CMainWnd::loginPicture_, InEvery(one::LoginPicture, two::LoginPicture))
            .Bind(&CMainWnd::logoutBtn_, InEvery(one::LogoutBtn, two::LogoutBtn))
            .Bind(&CMainWnd::rollCallBtn_, InEvery(one::RollCallBtn, two::RollCallBtn))
            .Bind(&CMainWnd::classCombo_, InEvery(one::ClassCombo, two::ClassCombo));
        // The logic's tables, row by row; any other click last (a web link by
        // the control's name).
        for (const auto& row : MainWndLogic::ControlTable())
            b.On(row.type, row.control, &CMainWnd::OnNotice);
        b.OnClick("", &CMainWnd::OnNotice);
        // The kWmTimer row is left out because timers are bound one by one by their id in the next
        // loop, and reach the logic through OnTimer instead of OnMessage.
        for (const auto& row : MainWndLogic::MessageTable())
            if (row.id != crest::win::kWmTimer) b.OnMessage(row.id, &CMainWnd::OnRowMessage);
        for (const auto& row : MainWndLogic::TimerTable()) b.OnTimer(row.id, &CMainWnd::OnRowTimer);
        return BindingTable(b);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(CMainWnd);

// The logic only receives the reference to this window here; its own start waits for OnCreate in
// InitWindow.
CMainWnd::CMainWnd(MainWndOptions options) : logic_(*this, std::move(options)) {}

CMainWnd::~CMainWnd() = default;

// Only the value 1 picks the group-teaching skin; any other value gives the first one.
std::string CMainWnd::GetSkinFile() { return g_nGroupTeach == 1 ? "MainWnd2.xml" : "MainWnd.xml"; }

void CMainWnd::InitWindow() {
    // The tray icon; the console stays hidden until the program shows it.
    tray_ = std::make_unique<crest::ui::TrayIcon>(GetHWND(), crest::comm::WM_TRAY_NOTIFY_MSG, 0);
    tray_->SetIcon("Main/托盘.png");
    tray_->SetToolTip(ProductTitle());
    tray_->SetMenu({{static_cast<crest::win::Wparam>(kTrayExitCommand), kTrayExitText}});
    tray_->Show();
    // Comes last so that the tray icon already exists if the logic asks for its menu while
    // starting.
    logic_.OnCreate();
}

// The icon was made with this window's handle, so it goes when the window does. PopupTrayMenu
// checks for the empty pointer afterwards.
void CMainWnd::OnDestroy() { tray_.reset(); }

// Text is read from the sender only for an item selection; every other notification reaches the
// logic with an empty text. The name comes from the message itself, so a null sender is still
// reported.
void CMainWnd::OnNotice(crest::ui::NotifyMsg& msg) {
    std::string text;
    if (msg.type == crest::ui::kNotifyItemSelect && msg.sender != nullptr)
        text = msg.sender->GetText();
    logic_.OnNotify(msg.type, msg.senderName, text);
}

crest::win::Lresult CMainWnd::OnRowMessage(crest::win::Message& m) {
    bool handled = false;
    const crest::win::Lresult result = logic_.OnMessage(m, handled);
    // The logic's result counts only if it set handled. If it returns 5 and leaves handled false,
    // the 5 is dropped and the default processing supplies the result.
    return handled ? result : crest::win::DefWindowProc(m);
}

void CMainWnd::OnRowTimer(crest::win::TimerId id) { logic_.OnTimer(id); }

void CMainWnd::BringToFront() {
    ShowWindow(true);
    Activate();
}

// Turns the prompt's yes or no into 1 or 0, the form this interface returns.
int CMainWnd::ShowPrompt(crest::win::Hwnd owner, const std::string& text, int icon,
                         const std::string& confirm_text, const std::string& cancel_text,
                         int button_mode) {
    return crest::dialogs::ShowPromptWindow(owner, text, icon, confirm_text, cancel_text,
                                            button_mode)
               ? 1
               : 0;
}

void CMainWnd::PopupTrayMenu() {
    if (tray_) tray_->PopupMenu();
}

void CMainWnd::ShowPraise(crest::win::Hwnd owner, const std::string& name) {
    CPraiseWnd::ShowPraise(owner, name);
}

// Returns the modal result of the card, or 0 when the window could not be created. The user's
// details are set before Create, so they are in place before the window exists.
int CMainWnd::ShowLogoutCard(crest::win::Hwnd owner, const LogoutCardRequest& card) {
    crest::ui::Owned<CLogoutWnd> wnd;
    wnd.SetUserInfo(card.login_type, card.picture, card.user_id, card.user_name, "",
                    card.user_type);
    if (wnd.Create(owner, "LogoutWnd") == 0) return 0;
    wnd.CenterWindow();
    return wnd.ShowModal();
}

void CMainWnd::SelectTabPage(const std::string& tab, int page) {
    // A name that finds no tab layout is ignored. The option and control setters below treat
    // unknown names the same way, so a wrong name shows up as nothing happening, not as an error.
    if (auto* layout = Find<crest::ui::TabLayout>(tab)) layout->SelectItem(page);
}

void CMainWnd::SelectOption(const std::string& option) {
    if (auto* opt = Find<crest::ui::Option>(option)) opt->Selected(true, false);
}

void CMainWnd::SetControlVisible(const std::string& control, bool visible) {
    if (crest::ui::Control* c = FindControl(control)) c->SetVisible(visible);
}

void CMainWnd::SetControlText(const std::string& control, const std::string& text) {
    if (crest::ui::Control* c = FindControl(control)) c->SetText(text);
}

void CMainWnd::SetControlAttribute(const std::string& control, const std::string& name,
                                   const std::string& value) {
    if (crest::ui::Control* c = FindControl(control)) c->SetAttribute(name, value);
}

std::string CMainWnd::GetControlAttribute(const std::string& control,
                                          const std::string& name) const {
    // FindControl cannot be called on a const object, hence the cast; the control is only read. A
    // missing control gives an empty string, which the caller cannot tell from an empty attribute.
    const crest::ui::Control* c = const_cast<CMainWnd*>(this)->FindControl(control);
    return c != nullptr ? c->GetAttribute(name) : std::string();
}

// Replaces the whole list instead of merging into it, so entries must hold everything the combo is
// to show.
void CMainWnd::SetComboEntries(const std::string& combo, const std::vector<ComboEntry>& entries,
                               int selected) {
    auto* box = Find<crest::ui::Combo>(combo);
    if (box == nullptr) return;
    box->RemoveAll();
    for (const ComboEntry& entry : entries) {
        auto item = std::make_unique<crest::ui::ListLabelElement>();
        item->SetText(entry.text);
        item->SetAttribute("tooltip", entry.tooltip);
        item->SetUserData(entry.userdata);
        // Attributes are passed as text, so a width of 120 is set as "120".
        item->SetAttribute("width", std::to_string(entry.width));
        item->SetAttribute("height", std::to_string(entry.height));
        // The combo takes ownership here, so everything on the item has to be set before this
        // line.
        box->Add(std::move(item));
    }
    // Selected refers to the new list, so this has to follow the loop.
    box->SelectItem(selected, false);
}

}  // namespace lectern
