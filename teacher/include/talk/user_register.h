#pragma once
// The chat account's in-band registration: an anonymous connection to the
// chat server that creates the account and hands the server's result code
// (0 success ... 9 unknown error, 2 the account exists) to its callbacks.
//
// Threads as in the chat client: library callbacks, and so the result
// callbacks, run on the run thread under the receive lock and the callback
// mutex; EndRegist from another thread takes the receive lock between two
// receives, then joins the run thread.

#include <gloox/connectionlistener.h>
#include <gloox/loghandler.h>
#include <gloox/registrationhandler.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "talk/talk_client.h"

namespace gloox {
class Client;
class Registration;
}  // namespace gloox

namespace lectern::talk {

struct RegisterOptions {
    std::string ca_file = kSystemCaBundle;
    // One receive's wait.
    std::chrono::microseconds receive_wait{300};
};

using RegisterCallback = std::function<void(int result)>;

class UserRegister final : public gloox::RegistrationHandler,
                           public gloox::ConnectionListener,
                           public gloox::LogHandler {
  public:
    // No result yet.
    static constexpr int kNoResult = 10;

    explicit UserRegister(RegisterOptions options = {});
    ~UserRegister() override;
    UserRegister(const UserRegister&) = delete;
    UserRegister& operator=(const UserRegister&) = delete;

    void RegisterCallback(int id, talk::RegisterCallback callback);
    void UnregisterCallback(int id);
    // Connects to host:port and starts the run thread; false (and no
    // callback) when the connection could not be started.
    bool Connect(const std::string& user, const std::string& name, const std::string& password,
                 const std::string& host, const std::string& port);
    void Run();
    // Removes the handlers, disconnects and joins the run thread. True.
    bool EndRegist();
    int Result() const { return result_.load(); }

    // ---- library callbacks (run thread) ----
    void handleRegistrationFields(const gloox::JID& from, int fields,
                                  std::string instructions) override;
    void handleAlreadyRegistered(const gloox::JID& from) override;
    void handleRegistrationResult(const gloox::JID& from,
                                  gloox::RegistrationResult result) override;
    void handleDataForm(const gloox::JID& from, const gloox::DataForm& form) override;
    void handleOOB(const gloox::JID& from, const gloox::OOB& oob) override;
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError error) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;
    void handleLog(gloox::LogLevel level, gloox::LogArea area, const std::string& message) override;

  private:
    const RegisterOptions options_;
    std::string user_;
    std::string name_;
    std::string password_;
    std::mutex callbacks_mutex_;
    std::map<int, talk::RegisterCallback> callbacks_;
    std::atomic<bool> running_{false};
    std::atomic<int> result_{kNoResult};
    std::shared_ptr<gloox::Client> client_;
    std::shared_ptr<gloox::Registration> registration_;
    ReceiveLock receive_lock_;
    std::thread run_thread_;
};

}  // namespace lectern::talk
