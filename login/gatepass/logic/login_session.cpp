#include "gatepass/login_session.h"

#include "common/passphrase/pass_phrase.h"
#include "gatepass/cls_reg_edit.h"
#include "gatepass/constant_time.h"
#include "gatepass/mac_addr_helper.h"
#include "gatepass/md5_helper.h"

namespace gatepass {
namespace {

std::string TrimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SessionOptions DefaultSessionOptions() {
    SessionOptions options;
    options.http = LoadHttpSettings();
    options.wall_clock = crest::log::DefaultClock();
    return options;
}

LoginSession::LoginSession(SessionOptions options)
    : options_(std::move(options)),
      service_(state_, *this, options_.http, options_.login_info),
      watch_([this] { return OnWatchTick(); }, options_.watch_period) {
    if (!options_.wall_clock) options_.wall_clock = crest::log::DefaultClock();
}

LoginSession::~LoginSession() = default;

bool LoginSession::OnWatchTick() {
    if (service_.CallTokenCheck()) {
        if (options_.wall_clock->Now().minute == 5) service_.CallGetUserInfo();
        return true;
    }
    BroadcastTokenExpired();
    return false;
}

bool LoginSession::InitDLL(std::string* server_addr, const std::string& sys_id,
                           const std::string& title) {
    state_.SetTitle(title);
    *server_addr = TrimBlanks(*server_addr);
    if (server_addr->empty()) return false;
    std::string address = *server_addr;
    if (address.back() != '/') address += '/';
    if (!ProbeServer(address + kServicePath, options_.http)) return false;
    state_.SetServerAddr(address);
    state_.SetSysID(sys_id);
    state_.SetToken(service_.CallGetTokenByMac());
    if (service_.CallGetUserInfo()) watch_.Start();
    return true;
}

bool LoginSession::OnlineUserCheck() { return service_.CallTokenCheck(); }

std::optional<bool> LoginSession::DoLogin(std::int16_t login_type, const std::string& other_types,
                                          std::string* error) {
    if (OnlineUserCheck()) return true;
    watch_.Stop();
    state_.SetLoginSucceeded(false);
    state_.SetLoginType(login_type);
    state_.SetOtherTypes(other_types);
    LoginWindowLauncher& launcher =
        options_.launcher != nullptr ? *options_.launcher : CurrentLoginWindowLauncher();
    std::string reason;
    if (!launcher.ShowModal(*this, &reason)) {
        if (error != nullptr) *error = reason.empty() ? "the login window cannot be shown" : reason;
        return std::nullopt;
    }
    return state_.LoginSucceeded();
}

bool LoginSession::ReLogin() {
    if (OnlineUserCheck()) return true;
    return service_.CallReLogin();
}

bool LoginSession::Logout() {
    watch_.Stop();
    return service_.CallLogout();
}

std::int16_t LoginSession::CardRandom() { return CardRandomOf(GetLocalIP()); }

AccountLoginResult LoginSession::LoginWithAccount(const std::string& account,
                                                  const std::string& digest,
                                                  bool remember_password) {
    AccountLoginResult result;
    LoginReply reply = service_.SendLogin(account, digest, LoginMode::kWindow);
    result.text = reply.text;
    switch (reply.kind) {
        case LoginReply::Kind::kNoAnswer:
            result.outcome = AccountLoginOutcome::kNoAnswer;
            return result;
        case LoginReply::Kind::kMalformed:
            result.outcome = AccountLoginOutcome::kMalformed;
            return result;
        case LoginReply::Kind::kElsewhere:
            result.outcome = AccountLoginOutcome::kElsewhere;
            return result;
        case LoginReply::Kind::kRefused:
            result.outcome = AccountLoginOutcome::kRefused;
            return result;
        case LoginReply::Kind::kSuccess:
            break;
    }
    result.text.clear();  // the token stays inside the component
    state_.SetToken(reply.text);
    if (!service_.CallGetUserInfo()) {
        result.outcome = AccountLoginOutcome::kUserUnreadable;
        return result;
    }
    watch_.Start();
    state_.SetLoginSucceeded(true);
    service_.login_info().SaveLoginInfo(
        {account, digest, static_cast<std::int16_t>(remember_password)});
    result.outcome = AccountLoginOutcome::kLoggedIn;
    return result;
}

bool LoginSession::LoginWithPassPhrase(const std::string& typed, std::string* error) {
    try {
        Cls_RegEdit registry(options_.component_folder, options_.wall_clock);
        RegValue value =
            registry.GetKeyValueCR(std::string("HKEY_LOCAL_MACHINE\\") + kLoginKeyPath, "LoginPwd");
        const std::string* text = std::get_if<std::string>(&value);
        if (text == nullptr || !crest::passphrase::PassPhraseMatches(*text, typed)) return false;
        state_.SetLoginSucceeded(true);
        return true;
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
        return false;
    }
}

std::string LoginSession::PasswordDigest(const std::string& password) {
    return GetPasswordDigest(password);
}

LoginSession& ThisThreadSession() {
    thread_local LoginSession session;
    return session;
}

}  // namespace gatepass
