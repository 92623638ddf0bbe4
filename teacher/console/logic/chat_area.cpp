#include "console/chat_area.h"

#include <glog/logging.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "comm/command_text.h"
#include "comm/communicate.h"
#include "console/main_wnd_logic.h"
#include "shell/registry_config.h"
#include "webservices/web_server.h"

namespace lectern {
namespace {

std::string Setting(const char* name) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, name);
}

template <class Duration>
Duration WaitSetting(const char* name, Duration fallback) {
    const std::string text = Setting(name);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return fallback;
    return Duration(value);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

ChatSettings ReadChatSettings() {
    ChatSettings settings;
    settings.password = Setting("ChatPassword");
    settings.conference_domain = Setting("ChatConferenceDomain");
    const std::string ca = Setting("ChatCaFile");
    if (!ca.empty()) settings.talk.ca_file = settings.regist.ca_file = ca;
    settings.talk.receive_wait = WaitSetting("ChatReceiveWait", settings.talk.receive_wait);
    settings.regist.receive_wait = WaitSetting("ChatRegisterWait", settings.regist.receive_wait);
    return settings;
}

ConsoleChat::ConsoleChat(MainWndLogic& console)
    : console_(console), settings_(ReadChatSettings()) {}

ConsoleChat::~ConsoleChat() {
    // Nothing may call back into a console that is gone.
    std::shared_ptr<talk::UserRegister> regist;
    std::shared_ptr<talk::TalkClient> client;
    {
        std::lock_guard lock(chat_mutex_);
        regist = m_pUserRegister;
    }
    if (regist) {
        regist->UnregisterCallback(CallbackId());
        regist->EndRegist();
    }
    {
        std::lock_guard lock(chat_mutex_);
        client = m_pTalkClient;
    }
    if (client) {
        client->UnregisterCallback(CallbackId());
        client->Disconnect();
    }
}

int ConsoleChat::CallbackId() const {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(this) & 0x7fffffff);
}

bool ConsoleChat::RegisterChatAccount() {
    const std::string web_base = console_.Console().platform.m_strWebBase;
    std::string server;
    if (WebServer::GetOpenfireServerInfo(web_base, server) != 0) return false;
    const auto parts = crest::comm::SplitString(server, '/');
    if (parts.size() < 3) return false;
    const auto host_port = crest::comm::SplitString(parts[2], ':');
    if (host_port.size() < 2) return false;

    const UserInfo& user = console_.Console().login.m_user;
    ChatAccount account;
    account.user = Lower(user.UserID);
    account.nick = user.UserName;
    account.user_type = std::to_string(user.UserType);
    account.password = settings_.password;
    account.host = host_port[0];
    account.port = host_port[1];

    auto regist = std::make_shared<talk::UserRegister>(settings_.regist);
    regist->RegisterCallback(CallbackId(), [this](int result) { ConnectChatServer(result); });
    std::shared_ptr<talk::UserRegister> previous;
    {
        std::lock_guard lock(chat_mutex_);
        m_chatAccount = account;
        previous = std::exchange(m_pUserRegister, regist);
    }
    if (previous) {
        previous->UnregisterCallback(CallbackId());
        previous->EndRegist();
    }
    const bool connected =
        regist->Connect(account.user, account.nick, account.password, account.host, account.port);
    LOG(INFO) << "Registter result[" << (connected ? 1 : 0) << "]";
    return true;
}

void ConsoleChat::ConnectChatServer(int result) {
    if (result != 0 && result != 2) LOG(ERROR) << "Registter failed.";
    auto client = std::make_shared<talk::TalkClient>(settings_.talk);
    talk::TalkClient* raw = client.get();
    client->RegisterCallback(CallbackId(),
                             [this, raw](const Json::Value& value) { OnChatEvent(*raw, value); });
    ChatAccount account;
    std::shared_ptr<talk::TalkClient> previous;
    {
        std::lock_guard lock(chat_mutex_);
        account = m_chatAccount;
        previous = std::exchange(m_pTalkClient, client);
    }
    if (previous) {
        previous->UnregisterCallback(CallbackId());
        previous->Disconnect();
    }
    const std::string domain = settings_.conference_domain.empty() ? "conference." + account.host
                                                                   : settings_.conference_domain;
    LOG(INFO) << "连接Openfire服务器.";
    if (!client->Connect(account.user, account.nick, account.user_type, account.password,
                         account.host, account.port, domain)) {
        LOG(ERROR) << "openfire connect failed.";
    }
}

void ConsoleChat::OnChatEvent(talk::TalkClient& client, const Json::Value& value) {
    LOG(INFO) << "CMainWnd::OnChatEvent pack:" << value.toStyledString();
    if (!value.isObject() || !value.isMember("Code") || !value.isMember("Params")) return;
    const Json::Value& code = value["Code"];
    const Json::Value& params = value["Params"];
    if (!code.isString()) return;
    if (code.asString() == "service_event" && params.isObject() && params["Type"].isString() &&
        params["Type"].asString() == "connected") {
        LOG(INFO) << "连接openfire：成功！";
        client.JoinRoom(console_.Console().CopyLive().m_liveCourse.CourseID);
        LOG(INFO) << "openfire加入聊天室：成功！";
    } else if (code.asString() == "msg_event") {
        if (crest::comm::CCommunicate* hub = console_.Hub()) hub->OnCloudChatMessage(value);
    }
}

bool ConsoleChat::DisconnectChat() {
    LOG(INFO) << "Detach & End Regist.";
    std::shared_ptr<talk::UserRegister> regist;
    {
        std::lock_guard lock(chat_mutex_);
        regist = m_pUserRegister;
    }
    if (regist) {
        regist->UnregisterCallback(CallbackId());
        regist->EndRegist();
    }
    // The registration's thread has ended: the client is the last it made.
    LOG(INFO) << "Detach & Disconnect Client.";
    std::shared_ptr<talk::TalkClient> client;
    {
        std::lock_guard lock(chat_mutex_);
        client = m_pTalkClient;
    }
    if (!client) return false;
    client->UnregisterCallback(CallbackId());
    return client->Disconnect();
}

std::shared_ptr<talk::UserRegister> ConsoleChat::Register() const {
    std::lock_guard lock(chat_mutex_);
    return m_pUserRegister;
}

std::shared_ptr<talk::TalkClient> ConsoleChat::Client() const {
    std::lock_guard lock(chat_mutex_);
    return m_pTalkClient;
}

}  // namespace lectern
