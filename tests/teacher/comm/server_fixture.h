#pragma once
// A hub with its classroom server on a free loopback port, a stand-in main
// window and recording handlers.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "memory_sink.h"
#include "recording_handlers.h"
#include "student_peer/student_peer.h"

namespace crest::comm::testing {

using namespace std::chrono_literals;

// How long a wait for the server may take on a loaded machine: each wait ends
// as soon as what it waits for is there.
inline constexpr std::chrono::seconds kDeadline{60};

inline bool Eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = kDeadline) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        HubSettings settings;
        settings.local_address = "127.0.0.1";
        settings.ftp_password = "ftp-secret";
        settings.server.listen_address = "127.0.0.1";
        Adjust(settings);
        owner.state.m_nTcpPort = 0;
        hub = std::make_unique<CCommunicate>(owner, Log(), settings);
        hub->SetStudentHandlers(Students());
        hub->SetTabletHandlers(Tablets());
        ASSERT_TRUE(hub->CreateTcpThread());
        const auto bound = hub->Server().WaitUntilListening(kDeadline);
        ASSERT_TRUE(bound);
        port = *bound;
    }
    void TearDown() override { hub.reset(); }
    // A test's own server options, before the hub is made.
    virtual void Adjust(HubSettings&) {}
    // The hub's communication log: one that keeps its lines, by default.
    virtual CommLog& Log() { return log.log; }
    virtual std::unique_ptr<StudentHandlers> Students() {
        return std::make_unique<RecordingStudents>(calls);
    }
    virtual std::unique_ptr<TabletHandlers> Tablets() {
        return std::make_unique<RecordingTablets>(calls);
    }

    // A peer connected from `address` and, when asked, registered.
    std::unique_ptr<peers::StudentPeer> Peer(const std::string& address, bool registered = true) {
        auto peer = std::make_unique<peers::StudentPeer>();
        EXPECT_TRUE(peer->Connect(address, "127.0.0.1", port));
        if (registered) {
            EXPECT_TRUE(peer->Register());
            EXPECT_TRUE(peer->WaitFor("T|PT_GetStudentInfo", kDeadline)) << address;
        }
        return peer;
    }
    bool Called(const std::string& call) {
        return Eventually([&] {
            for (const auto& c : calls.All()) {
                if (c == call) return true;
            }
            return false;
        });
    }

    StandInOwner owner;
    MemoryLog log;
    CallLog calls;
    std::unique_ptr<CCommunicate> hub;
    int port = 0;
};

}  // namespace crest::comm::testing
