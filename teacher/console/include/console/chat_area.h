#pragma once
// The console's chat while a live course runs: the teacher's chat account
// is registered on the school's chat server (timer 3), the chat client logs
// in once the registration has answered, joins the course's room when it is
// connected, and hands remote questions to the hub; timer 4 tears both down.
//
// Threads: RegisterChatAccount and DisconnectChat run on the UI thread,
// ConnectChatServer on the registration's thread and OnChatEvent on the
// chat client's run thread. The two objects are replaced and taken under
// one lock, which is never held while either is called into. Neither
// callback registers or removes callbacks on the object that calls it.

#include <json/value.h>

#include <memory>
#include <mutex>
#include <string>

#include "console/console_areas.h"
#include "talk/talk_client.h"
#include "talk/user_register.h"

namespace lectern {

class MainWndLogic;

// The teacher's chat account, UTF-8.
struct ChatAccount {
    std::string user;       // the user id in lower case
    std::string nick;       // the user name
    std::string user_type;  // decimal: the room nick's prefix
    std::string password;   // the installation's chat password (a setting)
    std::string host;
    std::string port;
};

// The chat settings in the program key of the registry store.
struct ChatSettings {
    std::string password;           // "ChatPassword"
    std::string conference_domain;  // "ChatConferenceDomain"; empty: "conference." + host
    talk::TalkOptions talk;         // "ChatCaFile", "ChatReceiveWait" (µs)
    talk::RegisterOptions regist;   // "ChatCaFile", "ChatRegisterWait" (µs)
};
ChatSettings ReadChatSettings();

class ConsoleChat final : public ChatArea {
  public:
    explicit ConsoleChat(MainWndLogic& console);
    ~ConsoleChat() override;

    bool RegisterChatAccount() override;
    bool DisconnectChat() override;
    // The registration's answer: the client logs in whatever it was.
    void ConnectChatServer(int result);
    // An event of `client` (on its run thread).
    void OnChatEvent(talk::TalkClient& client, const Json::Value& value);

    // For tests: the objects of the last set-up.
    std::shared_ptr<talk::UserRegister> Register() const;
    std::shared_ptr<talk::TalkClient> Client() const;

  private:
    int CallbackId() const;

    MainWndLogic& console_;
    ChatSettings settings_;
    mutable std::mutex chat_mutex_;  // the account and the two objects
    ChatAccount m_chatAccount;
    std::shared_ptr<talk::UserRegister> m_pUserRegister;
    std::shared_ptr<talk::TalkClient> m_pTalkClient;
};

}  // namespace lectern
