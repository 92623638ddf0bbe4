#pragma once
// The platform peer, started once for the test program (peer_env.cpp), and a
// test base that gives each test a fresh peer and its own module log.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "deskpanel/module_http_service.h"
#include "harness/free_port.h"
#include "harness/platform_peer_fixture.h"
#include "log_capture.h"

namespace deskpanel::testing {

crest::harness::PlatformPeerFixture& Peer();

class PeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Peer().Reset()) << Peer().error();
        log_ = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        ResetModuleHttpSettings();
        log_.reset();
    }

    // "http://127.0.0.1:PORT/", as the host program passes the base address.
    std::string Base() const { return Peer().BaseUrl() + "/"; }
    // The same form for a loopback port that nobody listens on.
    static std::string RefusedBase() {
        return "http://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()) + "/";
    }
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        ASSERT_TRUE(Peer().SetAnswer("GET", path, status, body)) << Peer().error();
    }
    LogCapture& log() { return *log_; }

  private:
    std::unique_ptr<LogCapture> log_;
};

}  // namespace deskpanel::testing
