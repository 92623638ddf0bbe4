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

namespace {

// The skins' name of each control the logic names; InEvery holds each to
// both skins, and the switch to every value (a value left out does not build).
const char* SkinName(MainControl control) {
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
    switch (control) {
        case MainControl::MMiddleLay:
            return InEvery(one::MMiddleLay, two::MMiddleLay).name;
        case MainControl::MBottomLay:
            return InEvery(one::MBottomLay, two::MBottomLay).name;
        case MainControl::SwitchTab:
            return InEvery(one::SwitchTab, two::SwitchTab).name;
        case MainControl::BkControl:
            return InEvery(one::BkControl, two::BkControl).name;
        case MainControl::closeBtn:
            return InEvery(one::closeBtn, two::closeBtn).name;
        case MainControl::minBtn:
            return InEvery(one::minBtn, two::minBtn).name;
        case MainControl::setBtn:
            return InEvery(one::setBtn, two::setBtn).name;
        case MainControl::helpBtn:
            return InEvery(one::helpBtn, two::helpBtn).name;
        case MainControl::LoginPictureBtn:
            return InEvery(one::LoginPictureBtn, two::LoginPictureBtn).name;
        case MainControl::LoginPicture:
            return InEvery(one::LoginPicture, two::LoginPicture).name;
        case MainControl::LoginNameBtn:
            return InEvery(one::LoginNameBtn, two::LoginNameBtn).name;
        case MainControl::LogoutBtn:
            return InEvery(one::LogoutBtn, two::LogoutBtn).name;
        case MainControl::ClassCombo:
            return InEvery(one::ClassCombo, two::ClassCombo).name;
        case MainControl::RollCallBtn:
            return InEvery(one::RollCallBtn, two::RollCallBtn).name;
        case MainControl::TeachingPlanBtn:
            return InEvery(one::TeachingPlanBtn, two::TeachingPlanBtn).name;
        case MainControl::TeachingPlanLab:
            return InEvery(one::TeachingPlanLab, two::TeachingPlanLab).name;
        case MainControl::LocalComputerBtn:
            return InEvery(one::LocalComputerBtn, two::LocalComputerBtn).name;
        case MainControl::UsbDiskBtn:
            return InEvery(one::UsbDiskBtn, two::UsbDiskBtn).name;
        case MainControl::RecordBroadcastBtn:
            return InEvery(one::RecordBroadcastBtn, two::RecordBroadcastBtn).name;
        case MainControl::ExhibitionBoothBtn:
            return InEvery(one::ExhibitionBoothBtn, two::ExhibitionBoothBtn).name;
        case MainControl::InternetBtn:
            return InEvery(one::InternetBtn, two::InternetBtn).name;
        case MainControl::CampusNetworkBtn:
            return InEvery(one::CampusNetworkBtn, two::CampusNetworkBtn).name;
        case MainControl::TextbookLibraryBtn:
            return InEvery(one::TextbookLibraryBtn, two::TextbookLibraryBtn).name;
        case MainControl::TabletPCBtn:
            return InEvery(one::TabletPCBtn, two::TabletPCBtn).name;
        case MainControl::VurevurivoBlackboardBtn:
            return InEvery(one::VurevurivoBlackboardBtn, two::VurevurivoBlackboardBtn).name;
        case MainControl::SignalSourceBtn:
            return InEvery(one::SignalSourceBtn, two::SignalSourceBtn).name;
        case MainControl::EquipmentControlBtn:
            return InEvery(one::EquipmentControlBtn, two::EquipmentControlBtn).name;
        case MainControl::RadioTeachOpt:
            return InEvery(one::RadioTeachOpt, two::RadioTeachOpt).name;
        case MainControl::GroupTeachOpt:
            return InEvery(one::GroupTeachOpt, two::GroupTeachOpt).name;
        case MainControl::ClassWorkOpt:
            return InEvery(one::ClassWorkOpt, two::ClassWorkOpt).name;
        case MainControl::NoCourseBtn:
            return InEvery(one::NoCourseBtn, two::NoCourseBtn).name;
        case MainControl::LastCourseBtn:
            return InEvery(one::LastCourseBtn, two::LastCourseBtn).name;
        case MainControl::LastCourseName:
            return InEvery(one::LastCourseName, two::LastCourseName).name;
        case MainControl::LastCourseContent:
            return InEvery(one::LastCourseContent, two::LastCourseContent).name;
        case MainControl::LastCourseTime:
            return InEvery(one::LastCourseTime, two::LastCourseTime).name;
        case MainControl::NoCourseMsg:
            return InEvery(one::NoCourseMsg, two::NoCourseMsg).name;
        case MainControl::TeachingPlanBtn1:
            return InEvery(one::TeachingPlanBtn1, two::TeachingPlanBtn1).name;
        case MainControl::TeachingPlanBtn2:
            return InEvery(one::TeachingPlanBtn2, two::TeachingPlanBtn2).name;
        case MainControl::TeachingPlanBtn3:
            return InEvery(one::TeachingPlanBtn3, two::TeachingPlanBtn3).name;
        case MainControl::TeachingPlanLab1:
            return InEvery(one::TeachingPlanLab1, two::TeachingPlanLab1).name;
        case MainControl::TeachingPlanLab2:
            return InEvery(one::TeachingPlanLab2, two::TeachingPlanLab2).name;
        case MainControl::TeachingPlanLab3:
            return InEvery(one::TeachingPlanLab3, two::TeachingPlanLab3).name;
        case MainControl::TextbookBtn_1:
            return InEvery(one::TextbookBtn_1, two::TextbookBtn_1).name;
        case MainControl::TextbookBtn_2:
            return InEvery(one::TextbookBtn_2, two::TextbookBtn_2).name;
        case MainControl::TextbookBtn_3:
            return InEvery(one::TextbookBtn_3, two::TextbookBtn_3).name;
        case MainControl::TextbookBtn_4:
            return InEvery(one::TextbookBtn_4, two::TextbookBtn_4).name;
    }
#pragma GCC diagnostic pop
    return "";
}

}  // namespace

const BindingTable& CMainWnd::Table() {
    static const BindingTable table = [] {
        Bindings<CMainWnd> b(kMainWndClass, {"MainWnd.xml", "MainWnd2.xml"});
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
            .Bind(&CMainWnd::classCombo_, InEvery(one::ClassCombo, two::ClassCombo))
            .Bind(&CMainWnd::groupTeachOpt_, InEvery(one::GroupTeachOpt, two::GroupTeachOpt));
        // The logic's tables, row by row.
        for (const auto& row : MainWndLogic::ControlTable()) {
            const MainControl control = row.control;
            b.On(row.type, SkinName(control),
                 [control](CMainWnd& w, crest::ui::NotifyMsg& m) { w.OnNotice(control, m); });
        }
        for (const auto& row : MainWndLogic::MessageTable())
            if (row.id != crest::win::kWmTimer) b.OnMessage(row.id, &CMainWnd::OnRowMessage);
        for (const auto& row : MainWndLogic::TimerTable()) b.OnTimer(row.id, &CMainWnd::OnRowTimer);
        return BindingTable(b);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(CMainWnd);

CMainWnd::CMainWnd(MainWndOptions options) : logic_(*this, std::move(options)) {}

CMainWnd::~CMainWnd() = default;

std::string CMainWnd::GetSkinFile() { return g_nGroupTeach == 1 ? "MainWnd2.xml" : "MainWnd.xml"; }

void CMainWnd::InitWindow() {
    // The tray icon; the console stays hidden until the program shows it.
    tray_ = std::make_unique<crest::ui::TrayIcon>(GetHWND(), crest::comm::WM_TRAY_NOTIFY_MSG, 0);
    tray_->SetIcon("Main/托盘.png");
    tray_->SetToolTip(ProductTitle());
    tray_->SetMenu({{static_cast<crest::win::Wparam>(kTrayExitCommand), kTrayExitText}});
    tray_->Show();
    logic_.OnCreate();
}

void CMainWnd::OnDestroy() { tray_.reset(); }

void CMainWnd::OnNotice(MainControl control, crest::ui::NotifyMsg& msg) {
    std::string text;
    if (msg.type == crest::ui::kNotifyItemSelect && msg.sender != nullptr)
        text = msg.sender->GetText();
    logic_.OnNotify(msg.type, control, text);
}

crest::win::Lresult CMainWnd::OnRowMessage(crest::win::Message& m) {
    bool handled = false;
    const crest::win::Lresult result = logic_.OnMessage(m, handled);
    return handled ? result : crest::win::DefWindowProc(m);
}

void CMainWnd::OnRowTimer(crest::win::TimerId id) { logic_.OnTimer(id); }

void CMainWnd::BringToFront() {
    ShowWindow(true);
    Activate();
}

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

int CMainWnd::ShowLogoutCard(crest::win::Hwnd owner, const LogoutCardRequest& card) {
    crest::ui::Owned<CLogoutWnd> wnd;
    wnd.SetUserInfo(card.login_type, card.picture, card.user_id, card.user_name, "",
                    card.user_type);
    if (wnd.Create(owner, "LogoutWnd") == 0) return 0;
    wnd.CenterWindow();
    return wnd.ShowModal();
}

void CMainWnd::SelectTabPage(int page) {
    if (switchTab_ != nullptr) switchTab_->SelectItem(page);
}

void CMainWnd::SelectGroupTeachOption() {
    if (groupTeachOpt_ != nullptr) groupTeachOpt_->Selected(true, false);
}

void CMainWnd::SetControlVisible(MainControl control, bool visible) {
    if (crest::ui::Control* c = FindControl(SkinName(control))) c->SetVisible(visible);
}

void CMainWnd::SetControlText(MainControl control, const std::string& text) {
    if (crest::ui::Control* c = FindControl(SkinName(control))) c->SetText(text);
}

void CMainWnd::SetControlAttribute(MainControl control, const std::string& name,
                                   const std::string& value) {
    if (crest::ui::Control* c = FindControl(SkinName(control))) c->SetAttribute(name, value);
}

std::string CMainWnd::GetControlAttribute(MainControl control, const std::string& name) const {
    const crest::ui::Control* c = FindControl(SkinName(control));
    return c != nullptr ? c->GetAttribute(name) : std::string();
}

void CMainWnd::SetClassEntries(const std::vector<ComboEntry>& entries, int selected) {
    if (classCombo_ == nullptr) return;
    classCombo_->RemoveAll();
    for (const ComboEntry& entry : entries) {
        auto item = std::make_unique<crest::ui::ListLabelElement>();
        item->SetText(entry.text);
        item->SetAttribute("tooltip", entry.tooltip);
        item->SetUserData(entry.userdata);
        item->SetAttribute("width", std::to_string(entry.width));
        item->SetAttribute("height", std::to_string(entry.height));
        classCombo_->Add(std::move(item));
    }
    classCombo_->SelectItem(selected, false);
}

}  // namespace lectern
