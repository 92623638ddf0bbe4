#pragma once
// What the login window's tests share: the platform peer, a login session
// against it with its files in a folder of its own, a host that stands in
// for the session where no service is needed, and a fixed text measure.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gatepass/login_flow.h"
#include "gatepass/login_session.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"

namespace gatepass_window_test {

inline constexpr const char* kServicePath = "/UserMgr/Login/Api/Login.ashx";
inline constexpr const char* kLoginKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Login";

crest::harness::PlatformPeerFixture& Peer();

// 10 pixels a character (code point), 16 high: layouts that do not depend
// on the installed fonts.
gatepass::TextSize FixedMeasure(const std::string& control, const std::string& text);

// Records what the flow asks of its window.
class RecordingView : public gatepass::LoginFlowView {
  public:
    void ShowMessage(const gatepass::LoginMessage& m) override { messages.push_back(m); }
    void StartLoginTimer() override { ++timer_starts; }
    void StopLoginTimer() override { ++timer_stops; }
    void StartDrag() override { ++drags; }
    void CloseWindow() override { ++closes; }
    std::vector<std::string> Texts() const;
    std::vector<gatepass::LoginMessage> messages;
    int timer_starts = 0, timer_stops = 0, drags = 0, closes = 0;
};

// A host with a fixed remembered login and recorded logins.
class StubHost : public gatepass::LoginWindowHost {
  public:
    gatepass::LoginBase& state() override { return state_; }
    gatepass::AccountLoginResult LoginWithAccount(const std::string& account,
                                                  const std::string& digest,
                                                  bool remember) override;
    bool LoginWithPassPhrase(const std::string&, std::string*) override { return false; }
    gatepass::LoginInfoRecord ReadLoginInfo() override { return record; }
    std::string PasswordDigest(const std::string& p) override { return "digest-of-" + p; }

    gatepass::LoginInfoRecord record;
    gatepass::AccountLoginResult answer;
    std::vector<std::string> logins;  // "account|digest|remember"

  private:
    gatepass::LoginBase state_;
};

// A login session on the peer (InitDLL done), its remembered login file
// and error log in a temporary folder.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    gatepass::LoginSession& session() { return *session_; }
    gatepass::LoginBase& state() { return session_->state(); }
    void Answer(const std::string& method, const std::string& body);
    std::vector<crest::harness::PeerRequest> Calls(const std::string& method);
    // The seven Login parameters of the last Login request, decoded.
    std::vector<std::string> LastLoginParams();

    crest::harness::TempDir dir_{"gatepass_window"};
    std::unique_ptr<gatepass::LoginSession> session_;
};

}  // namespace gatepass_window_test
