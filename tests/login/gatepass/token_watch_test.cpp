/*
 * Tests the session's periodic token check on a manual clock, so that minutes pass without
 * waiting. LogIn brings up a session on canned answers and Advance moves the clock and pumps the
 * messages that carry the ticks; the tests then count the requests by name and read the session's
 * state. The fixture's steps depend on their order: the manual clock goes in before the base
 * fixture sets up, and an answer has to be given before the tick that asks for it.
 */
#include "gatepass/token_watch.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "session_fixture.h"

namespace gatepass_test {
namespace {

using std::chrono::milliseconds;

// A top-level window that counts the "TokenExpired" broadcasts it receives.
class ExpiryListener {
  public:
    ExpiryListener()
        : id_(crest::win::RegisterWindowMessage("TokenExpired")),
          window_(crest::win::WindowSpec::Of("Listener", "listener"),
                  [this](crest::win::Message& m) -> crest::win::Lresult {
                      if (m.id == id_) {
                          ++count;
                          EXPECT_EQ(m.wparam, 0u);
                          EXPECT_EQ(m.lparam, 0);
                          return 0;
                      }
                      return crest::win::DefWindowProc(m);
                  }) {}
    int count = 0;

  private:
    // Declared before window_ so that it is initialised first: the window's handler compares each
    // message with it.
    crest::win::MessageId id_;
    crest::win::MessageWindow window_;
};

class TokenWatchTest : public SessionTest {
  protected:
    void SetUp() override {
        // Comes before the base SetUp, so that whatever that sets up already runs on the manual
        // clock.
        clock_ = crest::win::UseManualClock();
        SessionTest::SetUp();
    }
    void TearDown() override {
        // The session goes first, while its clock is still in place; the next test then finds no
        // manual clock left over.
        SessionTest::TearDown();
        crest::win::SetClock(nullptr);
    }
    // Moves the platform clock on and delivers what fell due.
    void Advance(milliseconds by) {
        clock_->Advance(by);
        crest::win::ProcessPendingMessages();
    }
    // Logged in with a token the service confirms.
    void LogIn() {
        Answer("GetTokenByMac", "{0},{tok}");
        Answer("GetUserInfo", "{0},{" + UserPayload() + "}");
        Answer("TokenCheck", "true");
        ASSERT_TRUE(Init());
        ASSERT_TRUE(session().watch().running());
        // Starts the record afresh, so that the tests count only requests made after the login.
        // The two answers below serve the coming ticks.
        ASSERT_TRUE(Peer().Reset());
        Answer("TokenCheck", "true");
        Answer("GetUserInfo", "{0},{" + UserPayload() + "}");
    }

    std::shared_ptr<crest::win::ManualClock> clock_;
};

TEST_F(TokenWatchTest, ChecksEverySixtySeconds) {
    LogIn();
    // One millisecond short of the period of 60000, so nothing is due yet; the single millisecond
    // below completes it.
    Advance(milliseconds(59999));
    EXPECT_TRUE(Calls("TokenCheck").empty());
    Advance(milliseconds(1));
    EXPECT_EQ(Calls("TokenCheck").size(), 1u);
    Advance(gatepass::kTokenWatchPeriod);
    EXPECT_EQ(Calls("TokenCheck").size(), 2u);
    EXPECT_TRUE(Calls("GetUserInfo").empty());  // 10:06: no refresh of the user
    EXPECT_TRUE(session().watch().running());
}

TEST_F(TokenWatchTest, RefreshesTheUserAtFivePastTheHour) {
    LogIn();
    // Advance makes the tick due, but the time of day on wall_ decides whether that tick also
    // refreshes the user.
    wall_->Set({2024, 3, 9, 10, 5, 30, 0});
    Advance(gatepass::kTokenWatchPeriod);
    EXPECT_EQ(Calls("TokenCheck").size(), 1u);
    EXPECT_EQ(Calls("GetUserInfo").size(), 1u);
}

TEST_F(TokenWatchTest, ExpiryBroadcastsOnceAndStopsTheWatch) {
    ExpiryListener listener;
    LogIn();
    // Drops the "true" that LogIn left for the next TokenCheck, so that the tick gets "false".
    ASSERT_TRUE(Peer().Reset());
    Answer("TokenCheck", "false");
    Advance(gatepass::kTokenWatchPeriod);
    // One more round, for a broadcast posted while the tick itself was being handled.
    crest::win::ProcessPendingMessages();
    EXPECT_EQ(listener.count, 1);
    EXPECT_EQ(state().Token(), "");
    EXPECT_EQ(state().user(), gatepass::UserFields{});
    EXPECT_FALSE(session().watch().running());
    // The next minutes bring no tick.
    Advance(gatepass::kTokenWatchPeriod);
    Advance(gatepass::kTokenWatchPeriod);
    // The one call is the check that found the token expired.
    EXPECT_EQ(Calls("TokenCheck").size(), 1u);
    EXPECT_EQ(listener.count, 1);
}

TEST_F(TokenWatchTest, TickWithoutTokenAsksByMacFirst) {
    LogIn();
    Answer("GetTokenByMac", "{0},{tok}");
    state().SetToken("");
    Advance(gatepass::kTokenWatchPeriod);
    ASSERT_EQ(Calls("GetTokenByMac").size(), 1u);
    EXPECT_EQ(state().Token(), "tok");
    EXPECT_TRUE(session().watch().running());
}

TEST_F(TokenWatchTest, StartAndStopAreIdempotent) {
    LogIn();
    session().watch().Start();
    session().watch().Stop();
    session().watch().Stop();
    Advance(gatepass::kTokenWatchPeriod);
    EXPECT_TRUE(Calls("TokenCheck").empty());
    session().watch().Start();
    // A second Start must not add a second timer: with two, the period below would bring two
    // checks instead of one.
    session().watch().Start();
    Advance(gatepass::kTokenWatchPeriod);
    EXPECT_EQ(Calls("TokenCheck").size(), 1u);
}

}  // namespace
}  // namespace gatepass_test
