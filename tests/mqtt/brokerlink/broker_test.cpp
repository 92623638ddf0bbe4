// Brokerlink and pub against Debian's mosquitto on a loopback port.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "brokerlink/callbacks.h"
#include "brokerlink/session.h"
#include "brokerlink/settings.h"
#include "harness/harness.h"
#include "platform/registry/registry.h"

namespace {

using namespace std::chrono_literals;
using crest::harness::MosquittoFixture;
using crest::harness::RunCommand;
using crest::harness::WaitUntil;

auto* g_broker =
    static_cast<MosquittoFixture*>(::testing::AddGlobalTestEnvironment(new MosquittoFixture));

// Writes the broker account and short waits into the registry store that this
// test and the pub processes it starts share. A publication's send is refused
// until its connection is up, once every 2 ms for `send_attempts` tries: the
// default gives a loaded machine 10 s to connect, where a broker that answers
// is the subject; a test of an unreachable broker gives less.
void ConfigureSettings(const std::string& user, const std::string& password,
                       unsigned send_attempts = 5000) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, brokerlink::kSettingsKey, Access::kAll, &key)));
    key.SetString("User", user);
    key.SetString("Password", password);
    key.SetDword("SendAttempts", send_attempts);
    key.SetDword("SendPollMs", 2);
    key.SetDword("SubscribePollMs", 20);
    key.SetDword("PubRetryPauseMs", 10);
    key.SetDword("PubSuccessPauseMs", 1);
}

class Received {
  public:
    void Add(std::string text) {
        std::lock_guard lock(mutex_);
        texts_.push_back(std::move(text));
    }
    bool Has(const std::string& text) {
        std::lock_guard lock(mutex_);
        return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
    }

  private:
    std::mutex mutex_;  // guards texts_
    std::vector<std::string> texts_;
};

crest::harness::CommandResult RunPub(const std::string& uri, const std::string& payload) {
    return RunCommand({std::getenv("PUB_BIN"), uri, "Tidecast", payload}, 60s);
}

TEST(Broker, SubscriberReceivesWhatPubPublishesAndSurvivesARestart) {
    ConfigureSettings(g_broker->user(), g_broker->password());
    brokerlink::Settings settings = brokerlink::LoadSettings();
    ASSERT_EQ(settings.password, g_broker->password());

    Received received;
    brokerlink::AddCallback([&](std::string text) { received.Add(std::move(text)); });
    std::atomic<bool> stop{false};
    std::atomic<bool> result{false};
    std::thread subscriber([&] {
        result = brokerlink::Subscribe(g_broker->Uri(), "Tidecast", settings,
                                       [&] { return stop.load(); });
    });

    // Keep publishing until the subscription is up and the text arrives.
    const std::string json = "{\"MQTTType\":\"CE0000\",\"Operation\":\"课程开始\"}";
    ASSERT_TRUE(WaitUntil(
        [&] {
            RunPub(g_broker->Uri(), json);
            return received.Has(json);
        },
        60s, 100ms));

    // GBK bytes on the command line arrive as UTF-8.
    auto gbk = RunPub(g_broker->Uri(), "\xBF\xCE\xCC\xC3");
    EXPECT_EQ(gbk.exit_code, 1) << gbk.output;
    EXPECT_TRUE(WaitUntil([&] { return received.Has("课堂"); }, 60s, 20ms));
    EXPECT_EQ(gbk.output.find(g_broker->password()), std::string::npos);

    ASSERT_TRUE(g_broker->Restart()) << g_broker->error();
    EXPECT_TRUE(WaitUntil(
        [&] {
            RunPub(g_broker->Uri(), "after restart");
            return received.Has("after restart");
        },
        60s, 200ms));

    stop = true;
    subscriber.join();
    EXPECT_TRUE(result);
}

TEST(Broker, UnreachableBrokerMakesPubFailAfterSevenTries) {
    ConfigureSettings("admin", "secret-password", 40);
    int port = crest::harness::FreeLoopbackPort();
    auto run = RunPub("tcp://127.0.0.1:" + std::to_string(port), "x");
    EXPECT_EQ(run.exit_code, 255) << run.output;
    std::size_t tries = 0;
    for (std::size_t pos = 0; (pos = run.output.find("mqtt send msg", pos)) != std::string::npos;
         ++pos)
        ++tries;
    EXPECT_EQ(tries, 7u) << run.output;
    EXPECT_EQ(run.output.find("secret-password"), std::string::npos);
}

TEST(Broker, WrongAccountIsRefused) {
    brokerlink::Settings settings;
    settings.user = g_broker->user();
    settings.password = "wrong";
    settings.send_attempts = 20;
    settings.send_poll = 2ms;
    EXPECT_FALSE(brokerlink::Publish(g_broker->Uri(), "Tidecast", "x", settings));
    EXPECT_FALSE(brokerlink::Subscribe(g_broker->Uri(), "Tidecast", settings, [] { return true; }));
}

}  // namespace
