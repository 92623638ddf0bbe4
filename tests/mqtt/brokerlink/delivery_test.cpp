// A publication counts only once the broker confirmed it: against Debian's
// mosquitto with a packet size limit, and through a link that goes silent
// after the broker accepted the connection.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "brokerlink/callbacks.h"
#include "brokerlink/session.h"
#include "brokerlink/settings.h"
#include "harness/harness.h"
#include "platform/registry/registry.h"
#include "silent_link.h"

namespace {

using namespace std::chrono_literals;
using crest::harness::MosquittoFixture;
using crest::harness::RunCommand;
using crest::harness::WaitUntil;

constexpr int kPacketLimit = 65536;

MosquittoFixture* LimitedBroker() {
    MosquittoFixture::Options options;
    options.extra_config = "max_packet_size " + std::to_string(kPacketLimit);
    return new MosquittoFixture(options);
}

auto* g_broker =
    static_cast<MosquittoFixture*>(::testing::AddGlobalTestEnvironment(LimitedBroker()));

brokerlink::Settings ShortWaits() {
    brokerlink::Settings settings;
    settings.user = g_broker->user();
    settings.password = g_broker->password();
    // The send window stays at its 5 s: with the subscriber's client in the
    // same process, the client library takes up to a second to notice a new
    // connection.
    settings.delivery_timeout = 1500ms;
    return settings;
}

// For a publication that must be confirmed: on a loaded machine the broker's
// confirmation may take longer than the short wait the failure cases use.
brokerlink::Settings ConfirmingWaits() {
    brokerlink::Settings settings = ShortWaits();
    settings.delivery_timeout = 30s;
    return settings;
}

// The same account and waits for the pub processes, through the registry store.
void ConfigurePub(const brokerlink::Settings& settings) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, brokerlink::kSettingsKey, Access::kAll, &key)));
    key.SetString("User", settings.user);
    key.SetString("Password", settings.password);
    key.SetDword("SendPollMs", static_cast<std::uint32_t>(settings.send_poll.count()));
    key.SetDword("SendAttempts", static_cast<std::uint32_t>(settings.send_attempts));
    key.SetDword("DeliveryTimeoutMs",
                 static_cast<std::uint32_t>(settings.delivery_timeout.count()));
    key.SetDword("PubTries", 2);
    key.SetDword("PubRetryPauseMs", 10);
    key.SetDword("PubSuccessPauseMs", 1);
}

crest::harness::CommandResult RunPub(const std::string& uri, const std::string& payload) {
    return RunCommand({std::getenv("PUB_BIN"), uri, "Tidecast", payload}, 120s);
}

// Every text the subscriptions of this program receive. The callback list is
// process-wide and keeps its entries, so one callback, registered once and
// never gone, serves every test.
class Received {
  public:
    static Received& All() {
        static Received* const all = [] {
            auto* received = new Received;
            brokerlink::AddCallback([received](std::string text) {
                std::lock_guard lock(received->mutex_);
                received->texts_.push_back(std::move(text));
            });
            return received;
        }();
        return *all;
    }
    int Count(const std::string& text) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(texts_.begin(), texts_.end(), text));
    }

  private:
    std::mutex mutex_;  // guards texts_
    std::vector<std::string> texts_;
};

// A subscription to "Tidecast" for the length of a test, up once a probe of
// its own got through.
class Listener {
  public:
    Listener() {
        static std::atomic<int> listeners{0};
        const std::string probe = "probe " + std::to_string(++listeners);
        Received::All();
        subscriber_ = std::thread([this] {
            brokerlink::Subscribe(g_broker->Uri(), "Tidecast", ShortWaits(),
                                  [this] { return stop_.load(); });
        });
        up_ = WaitUntil(
            [&] {
                brokerlink::Publish(g_broker->Uri(), "Tidecast", probe, ShortWaits());
                return Count(probe) > 0;
            },
            30s, 50ms);
    }
    ~Listener() {
        stop_ = true;
        subscriber_.join();
    }
    bool up() const { return up_; }
    int Count(const std::string& text) { return Received::All().Count(text); }

  private:
    std::atomic<bool> stop_{false};
    std::thread subscriber_;
    bool up_ = false;
};

TEST(Delivery, AConfirmedMessageIsTrueAndArrivesOnce) {
    Listener listener;
    ASSERT_TRUE(listener.up());
    EXPECT_TRUE(
        brokerlink::Publish(g_broker->Uri(), "Tidecast", "lesson begins", ConfirmingWaits()));
    ASSERT_TRUE(WaitUntil([&] { return listener.Count("lesson begins") > 0; }, 10s, 10ms));
    // A second copy would follow the first closely.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(listener.Count("lesson begins"), 1);
}

TEST(Delivery, AMessageOverTheBrokersLimitFails) {
    Listener listener;
    ASSERT_TRUE(listener.up());
    testing::internal::CaptureStdout();  // the payload is printed as it is sent
    EXPECT_FALSE(
        brokerlink::Publish(g_broker->Uri(), "Tidecast", std::string(10 << 20, 'x'), ShortWaits()));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("delivery confirmed"), std::string::npos);
    // pub fails too; its payload is a command-line argument, below the
    // system's limit for one but above the broker's.
    ConfigurePub(ShortWaits());
    const auto run = RunPub(g_broker->Uri(), std::string(kPacketLimit + 1000, 'y'));
    EXPECT_EQ(run.exit_code, 255) << run.output.substr(0, 2000);
    EXPECT_EQ(listener.Count(std::string(kPacketLimit + 1000, 'y')), 0);
}

TEST(Delivery, ANetworkSilentAfterTheBrokerAcceptedFails) {
    brokerlink_test::SilentLink link;
    ASSERT_TRUE(link.Start(crest::harness::FreeLoopbackPort(), g_broker->port()));
    const std::string uri = "tcp://127.0.0.1:" + std::to_string(link.port());
    testing::internal::CaptureStdout();
    const bool published = brokerlink::Publish(uri, "Tidecast", "lost", ShortWaits());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(published);
    EXPECT_NE(output.find("Successful connection"), std::string::npos) << output;
    EXPECT_EQ(output.find("delivery confirmed"), std::string::npos) << output;

    ConfigurePub(ShortWaits());
    const auto run = RunPub(uri, "lost too");
    EXPECT_EQ(run.exit_code, 255) << run.output;
    EXPECT_GE(link.connections(), 3);
}

TEST(Delivery, WildcardTopicsAreRefusedBeforeConnecting) {
    for (const char* topic : {"p/#", "#", "class/+/notice", "+", ""}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(brokerlink::Publish(g_broker->Uri(), topic, "x", ShortWaits())) << topic;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.find("connect"), std::string::npos) << topic << ": " << output;
        EXPECT_NE(output.find("is no topic to publish on"), std::string::npos) << output;
    }
}

}  // namespace
