#pragma once
// A login session against the platform peer, with its files in a folder of
// its own, a fixed local time and a fake adapter table.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gatepass/login_session.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "platform/net/adapters.h"

namespace gatepass_test {

inline constexpr const char* kServicePath = "/UserMgr/Login/Api/Login.ashx";

crest::harness::PlatformPeerFixture& Peer();

// A launcher that runs a test's function in place of the window.
class ScriptedLauncher : public gatepass::LoginWindowLauncher {
  public:
    std::function<bool(gatepass::LoginWindowHost&, std::string*)> script;
    int shown = 0;
    bool ShowModal(gatepass::LoginWindowHost& host, std::string* error) override {
        ++shown;
        return script ? script(host, error) : true;
    }
};

// The 19 values of a GetUserInfo payload, encoded, with `count` of them.
std::string UserPayload(std::size_t count = 19);

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    gatepass::LoginSession& session() { return *session_; }
    gatepass::LoginBase& state() { return session_->state(); }
    // InitDLL against the peer; true when it answered true.
    bool Init();
    // Answers for one method (matched by the "method" query value).
    void Answer(const std::string& method, const std::string& body, int times = 0);
    std::vector<crest::harness::PeerRequest> Calls(const std::string& method);
    // Logs in through DoLogin with the peer's built-in account.
    bool LoginAsTeacher(bool remember = false);

    crest::harness::TempDir dir_{"gatepass"};
    std::shared_ptr<crest::log::FixedClock> wall_ =
        std::make_shared<crest::log::FixedClock>(crest::log::LocalTime{2024, 3, 9, 10, 6, 30, 0});
    ScriptedLauncher launcher_;
    std::string mac_;
    std::unique_ptr<gatepass::LoginSession> session_;
};

}  // namespace gatepass_test
