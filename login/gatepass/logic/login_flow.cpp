#include "gatepass/login_flow.h"

#include <exception>

#include "gatepass/login_input_check.h"
#include "gatepass/login_layout.h"
#include "gatepass/recovery_link.h"

namespace gatepass {
namespace {

// What the unexpected failures of the login window report as their source.
constexpr const char* kFormComponent = "LoginForm";
constexpr const char* kRegistryComponent = "Cls_RegEdit";
constexpr int kErrBadReply = 5;      // a reply of status "0" that cannot be read
constexpr int kErrFileAccess = 75;   // the registry class's error log cannot be written
constexpr int kErrUnexpected = 440;  // anything else that went wrong in a handler

}  // namespace

LoginFlow::LoginFlow(LoginWindowHost& host, LoginFlowView& view, TextMeasure measure)
    : host_(host), view_(view), model_(std::move(measure)) {}

void LoginFlow::Open() {
    LoginFormModel& m = model_;
    m.RemeasureLabels();
    PlaceOpening(m);
    m.SetText(ctl::kTitle, "");
    m.SetPicture(ctl::kTopBG, "101");
    const TitlePlacement title = PlaceTitle(state().Title());
    if (state().Title().empty()) state().SetTitle(title.title);
    m.SetText(ctl::kTitle, title.shown);
    m.Place(ctl::kTitle, title.left, title.top);
    m.SetPicture(ctl::kClose, "102");
    m.Place(ctl::kClose, m.at(ctl::kTopBG).width - m.at(ctl::kClose).width, 0);
    m.Show(ctl::kSelect, !state().OtherTypes().empty());
    if (login_type() == kAccountLogin) {
        ShowAccountLayout();
    } else {
        PlaceAccountLayout(m);
        ShowOtherTypeLayout();
    }
    m.Show(ctl::kList, false);
}

void LoginFlow::ShowAccountLayout() {
    PlaceAccountLayout(model_);
    ApplyRememberedLogin();
    busy_ = false;
    FillTypeSelector(model_, login_type(), state().OtherTypes());
}

void LoginFlow::ApplyRememberedLogin() {
    LoginFormModel& m = model_;
    const LoginInfoRecord record = host_.ReadLoginInfo();
    SetAccountText(record.Account);
    const bool has_account = !record.Account.empty();
    m.Show(ctl::kUserId, has_account);
    m.Show(ctl::kUserTip, !has_account);
    const bool remember = record.RememberPassword == 1;
    m[ctl::kRememberPwd].text = remember ? "1" : "0";
    if (remember) {
        SetPasswordText(record.PasswordDigest);
        m.Show(ctl::kPwd, true);
        m.Show(ctl::kPwdTip, false);
        remembered_digest_ = record.PasswordDigest;
        m.SetPicture(ctl::kRememberBox, "CB_Checked");
    } else {
        SetPasswordText("");
        m.Show(ctl::kPwd, false);
        m.Show(ctl::kPwdTip, true);
        remembered_digest_.clear();
        m.SetPicture(ctl::kRememberBox, "CB");
    }
    if (!focused_.empty() && !m.at(focused_).visible) Focus("");
}

void LoginFlow::ShowOtherTypeLayout() {
    PlaceOtherTypeLayout(model_, login_type());
    if (login_type() != kCardLogin) SetPasswordText("");
    if (!focused_.empty() && !model_.at(focused_).visible) Focus("");
}

void LoginFlow::Click(const std::string& control) {
    if (busy_ || closed_) return;
    if (!control.empty()) {
        const FormControl& c = model_.at(control);
        if (!c.visible || !c.enabled) return;
        if (!c.parent.empty() && !model_.at(c.parent).visible) return;
    }
    if (control.empty()) {
        if (model_.at(ctl::kList).visible) model_.Show(ctl::kList, false);
    } else if (control == ctl::kBoxUser || control == ctl::kUserIcon || control == ctl::kUserTip) {
        UserTipClick();
    } else if (control == ctl::kBoxPwd || control == ctl::kPwdIcon || control == ctl::kPwdTip) {
        PwdTipClick();
    } else if (control == ctl::kClose) {
        Unload();
        view_.CloseWindow();
    } else if (control == ctl::kSelect) {
        ToggleList();
    } else if (control == ctl::kSlot1) {
        ChooseSlot(1);
    } else if (control == ctl::kSlot2) {
        ChooseSlot(2);
    } else if (control == ctl::kSlot3) {
        ChooseSlot(3);
    } else if (control == ctl::kLogin) {
        StartLogin();
    } else if (control == ctl::kRememberBox || control == ctl::kRememberCaption) {
        ToggleRemember();
    } else if (control == ctl::kGetPwd) {
        OpenRecoveryPage(state().ServerAddr());
    } else if (control == ctl::kBack) {
        state().SetLoginType(kAccountLogin);
        ShowAccountLayout();
    }
}

void LoginFlow::MouseDown(const std::string& control) {
    if (control == ctl::kLogin && model_.at(ctl::kLogin).enabled)
        model_.SetPicture(ctl::kLogin, "105");
}

void LoginFlow::MouseUp(const std::string& control) {
    if (control == ctl::kLogin && model_.at(ctl::kLogin).enabled)
        model_.SetPicture(ctl::kLogin, "104");
}

void LoginFlow::PointerMove(const std::string& control, bool left_only) {
    LoginFormModel& m = model_;
    const std::vector<std::int16_t> ways = OfferedWays(state().OtherTypes());
    auto slot_normal = [&](int skip) {
        for (int k = 0; k < 3 && k < static_cast<int>(ways.size()); ++k)
            if (k != skip && m.at(kSlotNames[k]).visible)
                m.SetPicture(kSlotNames[k], "Type" + std::to_string(ways[k]));
    };
    if (control == ctl::kClose) {
        m.SetPicture(ctl::kClose, "103");
    } else if (control == ctl::kLogin) {
        MouseDown(ctl::kLogin);
    } else if (control.empty()) {
        m.SetPicture(ctl::kClose, "102");
        if (m.at(ctl::kLogin).visible) m.SetPicture(ctl::kLogin, "104");
        if (m.at(ctl::kSelect).visible) m.SetPicture(ctl::kSelect, "OSel");
        slot_normal(-1);
    } else if (control == ctl::kTopBG) {
        m.SetPicture(ctl::kClose, "102");
        m.SetPicture(ctl::kLogin, "104");
    } else if (control == ctl::kSelect) {
        m.SetPicture(ctl::kSelect, "OSel_Hover");
        slot_normal(-1);
    } else {
        for (int k = 0; k < 3; ++k) {
            if (control != kSlotNames[k]) continue;
            m.SetPicture(ctl::kSelect, "OSel");
            if (k < static_cast<int>(ways.size()))
                m.SetPicture(kSlotNames[k], "Type" + std::to_string(ways[k]) + "_Hover");
            slot_normal(k);
        }
    }
    if ((control.empty() || control == ctl::kTopBG) && left_only) view_.StartDrag();
}

void LoginFlow::KeyPress(int key) {
    if (busy_ || closed_) return;
    if (key == kKeyEnter) {
        StartLogin();
        return;
    }
    if (key != kKeyTab) return;
    if (focused_ == ctl::kUserId || focused_ == ctl::kPwd) {
        PwdTipClick();
        return;
    }
    // The window itself has the focus: Tab opens the box of the layout shown.
    if (login_type() == kAccountLogin)
        UserTipClick();
    else if (login_type() != kCardLogin)
        PwdTipClick();
}

void LoginFlow::AccountChanged(const std::string& text) {
    SetPasswordText("");
    FormControl& account = model_[ctl::kUserId];
    account.text = TrimBlanks(text);
    if (!account.text.empty())
        CheckAccountFormat();
    else
        account.colour = kWindowTextColour;
}

void LoginFlow::PasswordChanged(const std::string& text) {
    model_[ctl::kPwd].text = text;
    remembered_digest_.clear();
}

void LoginFlow::SetAccountText(const std::string& text) { AccountChanged(text); }
void LoginFlow::SetPasswordText(const std::string& text) { PasswordChanged(text); }

void LoginFlow::FocusChanged(const std::string& control) { Focus(control); }

void LoginFlow::Focus(const std::string& control) {
    if (focused_ == control) return;
    LoginFormModel& m = model_;
    const std::string old = focused_;
    focused_ = control;
    if (old == ctl::kUserId) {
        m.SetPicture(ctl::kBoxUser, "106");
        if (TrimBlanks(m.at(ctl::kUserId).text).empty() && login_type() == kAccountLogin) {
            m.Show(ctl::kUserId, false);
            m.Show(ctl::kUserTip, true);
        }
    } else if (old == ctl::kPwd) {
        m.SetPicture(ctl::kBoxPwd, "106");
        if (m.at(ctl::kPwd).text.empty() && login_type() != kCardLogin) {
            m.Show(ctl::kPwd, false);
            m.Show(ctl::kPwdTip, true);
        }
    }
    if (control == ctl::kUserId)
        m.SetPicture(ctl::kBoxUser, "107");
    else if (control == ctl::kPwd)
        m.SetPicture(ctl::kBoxPwd, "107");
}

void LoginFlow::UserTipClick() {
    model_.Show(ctl::kUserTip, false);
    model_.Show(ctl::kUserId, true);
    Focus(ctl::kUserId);
}

void LoginFlow::PwdTipClick() {
    model_.Show(ctl::kPwdTip, false);
    model_.Show(ctl::kPwd, true);
    Focus(ctl::kPwd);
}

void LoginFlow::ToggleList() { model_.Show(ctl::kList, !model_.at(ctl::kList).visible); }

void LoginFlow::ChooseSlot(int k) {
    const std::vector<std::int16_t> ways = OfferedWays(state().OtherTypes());
    if (k < 1 || k > static_cast<int>(ways.size())) return;
    const std::int16_t way = ways[k - 1];
    state().SetLoginType(way);
    model_.SetPicture(kSlotNames[k - 1], "Type" + std::to_string(way));
    ShowOtherTypeLayout();
}

void LoginFlow::ToggleRemember() {
    if (remember_state() == 1) {
        model_.SetPicture(ctl::kRememberBox, "CB");
        model_[ctl::kRememberPwd].text = "0";
    } else {
        model_.SetPicture(ctl::kRememberBox, "CB_Checked");
        model_[ctl::kRememberPwd].text = "1";
    }
}

void LoginFlow::StartLogin() {
    if (busy_ || closed_) return;
    try {
        switch (login_type()) {
            case kAccountLogin:
                StartAccountLogin();
                return;
            case kPassPhraseLogin:
                LoginWithPassPhrase();
                return;
            case kAnyTextLogin:
                if (!model_.at(ctl::kPwd).text.empty()) {
                    state().SetLoginSucceeded(true);
                    CloseSucceeded();
                } else {
                    Message(MessageFor(LoginMessageId::kEnterAnyText));
                    PwdTipClick();
                }
                return;
            default:
                return;
        }
    } catch (const std::exception& e) {
        Message(UnexpectedFailureMessage(kFormComponent, kErrUnexpected, e.what()));
    }
}

void LoginFlow::StartAccountLogin() {
    LoginFormModel& m = model_;
    if (TrimBlanks(m.at(ctl::kUserId).text).empty()) {
        Message(MessageFor(LoginMessageId::kEnterAccount));
        UserTipClick();
        return;
    }
    if (m.at(ctl::kPwd).text.empty()) {
        Message(MessageFor(LoginMessageId::kEnterPassword));
        PwdTipClick();
        return;
    }
    if (!CheckAccountFormat()) {
        PwdTipClick();
        return;
    }
    if (remembered_digest_.empty() && !CheckPasswordFormat()) {
        Message(MessageFor(LoginMessageId::kPasswordWrong));
        PwdTipClick();
        return;
    }
    for (const char* name : {ctl::kUserId, ctl::kPwd, ctl::kRememberBox, ctl::kRememberCaption,
                             ctl::kLogin, ctl::kClose})
        m[name].enabled = false;
    m.Show(ctl::kGetPwd, false);
    busy_ = true;
    login_pending_ = true;
    view_.StartLoginTimer();
}

void LoginFlow::LoginWithPassPhrase() {
    const std::string typed = model_.at(ctl::kPwd).text;
    if (typed.empty()) {
        Message(MessageFor(LoginMessageId::kEnterPassPhrase));
        PwdTipClick();
        return;
    }
    std::string error;
    const bool ok = host_.LoginWithPassPhrase(typed, &error);
    if (!error.empty()) {
        Message(UnexpectedFailureMessage(kRegistryComponent, kErrFileAccess, error));
        return;
    }
    if (ok) {
        CloseSucceeded();
        return;
    }
    Message(MessageFor(LoginMessageId::kPassPhraseWrong));
    PwdTipClick();
}

void LoginFlow::LoginTimerTick() {
    if (!login_pending_) return;
    login_pending_ = false;
    try {
        AccountLoginStep();
    } catch (const std::exception& e) {
        Message(UnexpectedFailureMessage(kFormComponent, kErrUnexpected, e.what()));
        ResetLoginControls();
    }
    view_.StopLoginTimer();
    if (state().LoginSucceeded()) CloseSucceeded();
}

void LoginFlow::AccountLoginStep() {
    const std::string account = model_.at(ctl::kUserId).text;
    const std::string digest = !remembered_digest_.empty()
                                   ? remembered_digest_
                                   : host_.PasswordDigest(model_.at(ctl::kPwd).text);
    const AccountLoginResult result =
        host_.LoginWithAccount(account, digest, remember_state() == 1);
    switch (result.outcome) {
        case AccountLoginOutcome::kLoggedIn:
            return;
        case AccountLoginOutcome::kNoAnswer:
        case AccountLoginOutcome::kUserUnreadable:
            Message(MessageFor(LoginMessageId::kLoginFailed));
            ResetLoginControls();
            return;
        case AccountLoginOutcome::kMalformed:
            Message(
                UnexpectedFailureMessage(kFormComponent, kErrBadReply, "登录服务的应答无法识别"));
            ResetLoginControls();
            return;
        case AccountLoginOutcome::kElsewhere:
            Message(ElsewhereMessage(account, result.text));
            ResetLoginControls();
            Focus(ctl::kUserId);
            return;
        case AccountLoginOutcome::kRefused:
            Message(RefusedMessage(result.text));
            ResetLoginControls();
            Focus(ctl::kUserId);
            return;
    }
}

bool LoginFlow::CheckAccountFormat() {
    FormControl& account = model_[ctl::kUserId];
    if (IsWellFormedAccount(account.text)) {
        account.colour = kWindowTextColour;
        return true;
    }
    Message(MessageFor(LoginMessageId::kAccountFormat));
    account.colour = kErrorRed;
    return false;
}

bool LoginFlow::CheckPasswordFormat() const {
    return IsWellFormedPassword(model_.at(ctl::kPwd).text);
}

void LoginFlow::ResetLoginControls() {
    for (const char* name : {ctl::kUserId, ctl::kPwd, ctl::kRememberBox, ctl::kLogin, ctl::kClose,
                             ctl::kGetPwd, ctl::kRememberCaption})
        model_[name].enabled = true;
    model_.Show(ctl::kGetPwd, true);
    busy_ = false;
}

void LoginFlow::CloseSucceeded() {
    Unload();
    view_.CloseWindow();
}

void LoginFlow::Unload() {
    if (closed_) return;
    closed_ = true;
    login_pending_ = false;
    view_.StopLoginTimer();
}

}  // namespace gatepass
