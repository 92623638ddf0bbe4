/*
 * Implements the settings pop-up and the two settings windows it can lead to. The pop-up picks the
 * system or the teaching window by the user's type and covers the main window while that one runs.
 * The system window leaves checking and storing to its logic object and turns the outcome into
 * prompts. The teaching window keeps what it loaded and hands it over together with the new
 * choices on confirm.
 */
#include "console/settings_wnds.h"

#include "common/dialogs/prompt_window.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "console/tool_area.h"
#include "console/tool_windows.h"
#include "platform/ui/cursor.h"
#include "skin/MoreSetWnd.h"
#include "skin/SystemSetWnd.h"
#include "skin/TeachSetWnd.h"

namespace lectern {

namespace more_skin = crest::skin::MoreSetWnd;
namespace system_skin = crest::skin::SystemSetWnd;
namespace teach_skin = crest::skin::TeachSetWnd;
namespace ui = crest::ui;

// ---- the pop-up ----

const ui::BindingTable& CMoreSetWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CMoreSetWnd>(kMoreSetWndTitle)
            .OnClick(more_skin::SettingBtn, &CMoreSetWnd::OnSetting)
            .OnClick(more_skin::HelpManualBtn, &CMoreSetWnd::OnHelpManual)
            .OnClick(more_skin::NewHandsHelpingBtn, &CMoreSetWnd::OnOther)
            .OnClick(more_skin::AboutBtn, &CMoreSetWnd::OnOther);
    return table;
}
CREST_UI_REGISTER_WINDOW(CMoreSetWnd);

// Puts the main window's settings button back to its first image. Each handler that closes the
// pop-up calls this before Close, or the button would keep its other image.
void CMoreSetWnd::ResetSetButton() {
    console_.View().SetControlAttribute("setBtn", "normalimage", kSetBtnFirstImage);
}

// Hides the pop-up first, so it does not stay on screen beside the settings window.
void CMoreSetWnd::OnSetting() {
    ShowWindow(false);
    console_.CheckLoggedIn();  // prompts when logged out; the user type decides below
    MainWndView& view = console_.View();
    // The cover is removed right after the run call, so this relies on that call returning only
    // once the settings window has ended.
    view.SetControlVisible("BkControl", true);
    const int type = console_.Console().login.m_user.UserType;
    // Types 0 and 6 get the system settings and type 1 the teaching settings. Any other type, such
    // as 3, opens nothing, yet the cover is still removed and the pop-up closed.
    if (type == 0 || type == 6) {
        GetToolWindowFactory()->RunSystemSetWnd(console_);
    } else if (type == 1) {
        GetToolWindowFactory()->RunTeachSetWnd(console_);
    }
    view.SetControlVisible("BkControl", false);
    ResetSetButton();
    Close(1);
}

void CMoreSetWnd::OnHelpManual() {
    ShowWindow(false);
    console_.Bindings().CallOpenHelpWnd(console_.ConsoleWindow(), HelpPage());
    ResetSetButton();
    Close(1);
}

void CMoreSetWnd::OnOther() {
    ResetSetButton();
    Close(1);
}

bool CMoreSetWnd::OnLButtonDown(QPoint pt) {
    const crest::win::Rect rect = GetRect();
    // The point is relative to the pop-up, so the test rectangle starts at 0, 0. With a width of
    // 150, x from 0 to 149 is inside and 150 is already outside.
    if (!QRect(0, 0, rect.width, rect.height).contains(pt)) {
        ResetSetButton();
        // Converts the point to screen coordinates and moves it 15 down. For a pop-up at 100, 200
        // a click at -10, 30 puts the cursor at 90, 245.
        ui::SetCursorPos(QPoint(rect.x + pt.x(), rect.y + pt.y() + 15));
        Close(1);
    }
    return false;
}

// ---- system settings ----

const ui::BindingTable& CSystemSetWnd::Table() {
    static const ui::BindingTable table =
        ToolWindowBindings<CSystemSetWnd>(kSystemSetWndTitle)
            .Bind(&CSystemSetWnd::phraseBox_, system_skin::koulingCheck)
            .Bind(&CSystemSetWnd::anyTextBox_, system_skin::renyizifuCheck)
            .Bind(&CSystemSetWnd::phraseEdit_, system_skin::koulingEdit)
            .Bind(&CSystemSetWnd::serverEdit_, system_skin::serverEdit)
            .OnClick(system_skin::ConfirmBtn, &CSystemSetWnd::OnConfirm)
            .OnClick(system_skin::CloseBtn, &CSystemSetWnd::OnCancel)
            .OnClick(system_skin::CancelBtn, &CSystemSetWnd::OnCancel)
            .OnClick(system_skin::Button1,
                     [](CSystemSetWnd& w) { w.OnTab(system_skin::Button1.name); })
            .OnClick(system_skin::Button2,
                     [](CSystemSetWnd& w) { w.OnTab(system_skin::Button2.name); })
            .OnSelect(system_skin::koulingCheck, &CSystemSetWnd::OnPhraseBox)
            .OnText(system_skin::koulingEdit, &CSystemSetWnd::OnPhraseEdited);
    return table;
}
CREST_UI_REGISTER_WINDOW(CSystemSetWnd);

void CSystemSetWnd::LoadSettings() {
    const SystemSettingsLogic::Shown shown = logic_.Load();
    // The boxes are optional: without stored values both keep their present state. When present,
    // the edit's visibility is set here as well, matching what OnPhraseBox does on a user's
    // change.
    if (shown.boxes) {
        phraseBox_->SetCheck(shown.boxes->pass_phrase, false);
        anyTextBox_->SetCheck(shown.boxes->any_text, false);
        phraseEdit_->SetVisible(shown.boxes->pass_phrase);
    }
    phraseEdit_->SetText("");  // the stored phrase is never shown back
    serverEdit_->SetText(shown.server_text);
}

// True means the input was accepted, false that the user has to correct it. A changed server
// address counts as accepted although it shows a prompt, while a missing phrase or a malformed
// address gives false.
bool CSystemSetWnd::SaveSettings() {
    switch (logic_.Save({phraseBox_->IsChecked(), anyTextBox_->IsChecked()}, phraseEdit_->GetText(),
                        serverEdit_->GetText())) {
        case SystemSettingsLogic::Saved::kNeedPhrase:
            Prompt("请先设置登录口令！");
            return false;
        case SystemSettingsLogic::Saved::kBadServer:
            Prompt("服务器地址格式错误，请重新输入！");
            return false;
        case SystemSettingsLogic::Saved::kServerChanged:
            Prompt("服务器修改成功，请重启教学系统！");
            return true;
        case SystemSettingsLogic::Saved::kClose:
            break;
    }
    return true;
}

void CSystemSetWnd::Prompt(const std::string& text) {
    crest::dialogs::ShowPromptWindow(GetHWND(), text, kTipIcon, kKnownText, "", 3);
}

void CSystemSetWnd::OnPhraseBox() { phraseEdit_->SetVisible(phraseBox_->IsChecked()); }

void CSystemSetWnd::OnPhraseEdited() {
    // The layer's edit keeps its caret at the end of its text.
    const std::string text = phraseEdit_->GetText();
    const std::string kept = FilterPassPhraseText(text);
    // Written back only when the filter removed something. Accepted typing leaves the edit alone,
    // and if SetText raises the text event again, the repeat ends once filtering changes nothing.
    if (kept != text) phraseEdit_->SetText(kept);
}

void CSystemSetWnd::OnTab(const std::string& tab) {
    // Repaints both buttons on each call, so the earlier tab loses its selected image.
    // OnTab("Button2") marks Button2 and resets Button1.
    for (const char* button : {"Button1", "Button2"}) {
        if (ui::Control* c = FindControl(button))
            c->SetAttribute("normalimage", tab == button ? "Main/System/系统设置-选中.png"
                                                         : "Main/System/系统设置-未选.png");
    }
}

// ---- teaching settings ----

namespace {

// Pairs an option control's name with the scheme value stored for it.
struct SchemeOption {
    const char* name;
    const char* scheme;
};
// Binding, loading, marking and reading back all loop over this table, so a further scheme needs a
// row here and an option of that name in the skin.
constexpr SchemeOption kSchemes[] = {
    {"MoRenOpt", "1"}, {"WenXinOpt", "2"}, {"MingKuaiOpt", "3"}, {"HeiBanOpt", "4"}};
constexpr const char* kChosenBorder = "#FF1ec500";
constexpr const char* kOtherBorder = "#FFe6e6e6";

}  // namespace

const ui::BindingTable& CTeachSetWnd::Table() {
    static const ui::BindingTable table = [] {
        auto b = ToolWindowBindings<CTeachSetWnd>(kTeachSetWndTitle);
        b.Bind(&CTeachSetWnd::classNameEdit_, teach_skin::classnameEdit)
            .Bind(&CTeachSetWnd::leftOpt_, teach_skin::LeftOpt)
            .Bind(&CTeachSetWnd::rightOpt_, teach_skin::RightOpt)
            .OnClick(teach_skin::ConfirmBtn, &CTeachSetWnd::OnConfirm)
            .OnClick(teach_skin::CloseBtn, &CTeachSetWnd::OnCancel)
            .OnClick(teach_skin::CancelBtn, &CTeachSetWnd::OnCancel);
        // The handler takes the clicked name from the message, so the same lambda serves every row
        // without capturing the loop variable.
        for (const SchemeOption& option : kSchemes)
            b.OnClick(option.name,
                      [](CTeachSetWnd& w, ui::NotifyMsg& m) { w.MarkScheme(m.senderName); });
        return ui::BindingTable(b);
    }();
    return table;
}
CREST_UI_REGISTER_WINDOW(CTeachSetWnd);

// Takes a copy of the teacher setup when the window is constructed; OnConfirm passes this copy on.
CTeachSetWnd::CTeachSetWnd(MainWndLogic& console)
    : console_(console), setup_(console.Console().CopyLogin().m_teacherSetup) {}

void CTeachSetWnd::InitControls() {
    // Kept as a member because OnConfirm needs the original values beside the new ones.
    loaded_ = LoadTeachSettings(console_);
    classNameEdit_->SetText(loaded_.class_name);
    (loaded_.side == "1" ? leftOpt_ : rightOpt_)->Selected(true, false);
    for (const SchemeOption& option : kSchemes) {
        auto* opt = Find<ui::Option>(option.name);
        if (opt == nullptr) continue;
        // A stored scheme of "3" selects MingKuaiOpt and gives it the chosen border, while the
        // others get the plain one. A value not in the table leaves all of them plain.
        const bool chosen = loaded_.scheme == option.scheme;
        if (chosen) opt->Selected(true, false);
        opt->SetAttribute("bordercolor", chosen ? kChosenBorder : kOtherBorder);
    }
}

// Returns the value of the first selected option in table order, or an empty string when none is
// selected. The cast is there because Find is not const.
std::string CTeachSetWnd::ChosenScheme() const {
    auto& self = const_cast<CTeachSetWnd&>(*this);
    for (const SchemeOption& option : kSchemes)
        if (auto* opt = self.Find<ui::Option>(option.name); opt && opt->IsSelected())
            return option.scheme;
    return {};
}

// Changes the borders only; the scheme that gets saved is read from the options' selected state in
// ChosenScheme.
void CTeachSetWnd::MarkScheme(const std::string& clicked) {
    for (const SchemeOption& option : kSchemes)
        if (ui::Control* c = FindControl(option.name))
            c->SetAttribute("bordercolor", clicked == option.name ? kChosenBorder : kOtherBorder);
}

void CTeachSetWnd::OnConfirm() {
    TeachSettings chosen;
    chosen.class_name = classNameEdit_->GetText();
    // If neither option is selected, side keeps the default of TeachSettings.
    if (leftOpt_->IsSelected()) chosen.side = "1";
    if (rightOpt_->IsSelected()) chosen.side = "2";
    chosen.scheme = ChosenScheme();
    ApplyTeachSettings(console_, loaded_, chosen, setup_);
    Close(1);
}

}  // namespace lectern
