#pragma once
// What OnlineUser does, on the login state of one thread: InitDLL,
// OnlineUserCheck, DoLogin, ReLogin, Logout and CardRandom, with the user
// service, the token watch and the remembered login they use.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/log/clock.h"
#include "gatepass/login_base.h"
#include "gatepass/login_window_launcher.h"
#include "gatepass/token_watch.h"
#include "gatepass/user_service.h"

namespace gatepass {

struct SessionOptions {
    HttpSettings http;
    LoginInfoFile login_info;
    std::string component_folder;  // of the error log; empty: the data folder
    // The local time whose minute decides the hourly refresh of the user.
    std::shared_ptr<const crest::log::Clock> wall_clock;
    // nullptr: the process's launcher (CurrentLoginWindowLauncher).
    LoginWindowLauncher* launcher = nullptr;
    std::chrono::milliseconds watch_period = kTokenWatchPeriod;
};

// Settings from the registry, files in the user's data folder, the system clock.
SessionOptions DefaultSessionOptions();

class LoginSession final : public LoginWindowHost, private WatchSwitch {
  public:
    explicit LoginSession(SessionOptions options = DefaultSessionOptions());
    ~LoginSession() override;
    LoginSession(const LoginSession&) = delete;
    LoginSession& operator=(const LoginSession&) = delete;

    // `server_addr` is trimmed of blanks in place.
    bool InitDLL(std::string* server_addr, const std::string& sys_id, const std::string& title);
    bool OnlineUserCheck();
    // nullopt (with *error) when the login window could not be shown.
    std::optional<bool> DoLogin(std::int16_t login_type, const std::string& other_types,
                                std::string* error);
    bool ReLogin();
    bool Logout();
    std::int16_t CardRandom();

    // LoginWindowHost
    LoginBase& state() override { return state_; }
    AccountLoginResult LoginWithAccount(const std::string& account, const std::string& digest,
                                        bool remember_password) override;
    bool LoginWithPassPhrase(const std::string& typed, std::string* error) override;
    LoginInfoRecord ReadLoginInfo() override { return service_.login_info().Read(); }
    std::string PasswordDigest(const std::string& password) override;

    UserService& service() { return service_; }
    TokenWatch& watch() { return watch_; }

  private:
    void StartTokenWatch() override { watch_.Start(); }
    void StopTokenWatch() override { watch_.Stop(); }
    // One tick of the token watch; false stops it.
    bool OnWatchTick();

    SessionOptions options_;
    LoginBase state_;
    UserService service_;
    TokenWatch watch_;
};

// The calling thread's session, made on first use and kept while the
// component stays loaded.
LoginSession& ThisThreadSession();

}  // namespace gatepass
