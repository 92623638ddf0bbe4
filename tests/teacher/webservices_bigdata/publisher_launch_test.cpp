// The live-course publisher launch: a stand-in `pub` for the outcomes and the
// arguments, and once the real `pub` with mosquitto.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/file_paths.h"
#include "bigdata_test_support.h"
#include "brokerlink/callbacks.h"
#include "brokerlink/session.h"
#include "brokerlink/settings.h"
#include "common/log/mask.h"
#include "platform/registry/registry.h"
#include "webservices/publisher_launch.h"

namespace {

using namespace std::chrono_literals;
using bigdatatest::Logs;
using crest::harness::WaitUntil;

auto* g_broker = static_cast<crest::harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::MosquittoFixture));

void SetMqttValue(const char* name, std::uint32_t value) {
    using namespace crest::registry;
    Key key;
    ASSERT_TRUE(Ok(CreateKey(Root::kLocalMachine, brokerlink::kSettingsKey, Access::kAll, &key)));
    ASSERT_TRUE(Ok(key.SetDword(name, value)));
}

// A folder holding the stand-in as "pub", acting as `mode` says.
class FakePub {
  public:
    explicit FakePub(const std::string& mode) {
        const char* program = std::getenv("FAKE_PUB_BIN");
        EXPECT_NE(program, nullptr);
        std::filesystem::copy_file(program, dir_.File("pub"));
        std::ofstream(dir_.File("mode")) << mode;
    }
    std::string folder() const { return dir_.path() + "/"; }
    std::vector<std::string> Arguments() const {
        std::vector<std::string> args;
        std::string text = crest::harness::ReadFile(dir_.File("args"));
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos;
             start = end + 1) {
            args.push_back(text.substr(start, end - start));
        }
        return args;
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

  private:
    crest::harness::TempDir dir_{"fakepub"};
};

class PublisherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Logs().Clear();
        SetMqttValue(lectern::kPubWaitLimitValue, 10000);
    }
    static bool LoggedWithin(const std::string& line, std::chrono::milliseconds limit = 10s) {
        return WaitUntil([&] { return Logs().Has(line); }, limit);
    }
};

TEST(PubCommandLine, QuotesTheMessageWithItsQuotesDoubled) {
    EXPECT_EQ(lectern::PubCommandLineForLog("tcp://h:1883", "{\"a\":\"say \"\"x\"}"),
              "pub tcp://h:1883 Tidecast \"{\"\"a\"\":\"\"say \"\"\"\"x\"\"}\"");
}

TEST_F(PublisherTest, OutcomeByExitCodeAndTheMessageArrivesUnchanged) {
    struct Case {
        const char* mode;
        std::string broker;
        std::string message;
        const char* outcome;
    };
    const Case cases[] = {
        {"exit 1", "tcp://127.0.0.1:1883",
         "{\"MQTTType\":\"CE0000\",\"Operation\":\"课程开始\",\"Note\":\"say \"\"hi\"\" & $(rm -rf "
         "x)\"}\n",
         "PUB MSG SUCCESS!  "},
        {"exit 0", "tcp://127.0.0.1:1883", "plain", "PUB MSG FAILED!  "},
        {"exit 255", "tcp://admin:pw-SECRET-9@127.0.0.1:1883", "x y", "PUB MSG FAILED!  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Logs().Clear();
        FakePub pub(c.mode);
        const std::string command_line = lectern::PubCommandLineForLog(c.broker, c.message);
        const std::string masked = crest::log::MaskSecrets(command_line);
        ASSERT_TRUE(lectern::StartPublishThread(c.broker, c.message, pub.folder()));
        ASSERT_TRUE(LoggedWithin(c.outcome + masked));
        EXPECT_TRUE(Logs().Has("PUB MSG START! " + masked));
        EXPECT_EQ(pub.Arguments(), (std::vector<std::string>{c.broker, "Tidecast", c.message}));
        for (const std::string& line : Logs().Lines()) {
            EXPECT_EQ(line.find("pw-SECRET-9"), std::string::npos) << line;
        }
    }
}

TEST_F(PublisherTest, AHungPubIsEndedAfterTheWaitLimit) {
    SetMqttValue(lectern::kPubWaitLimitValue, 300);
    FakePub pub("hang");
    const std::string command_line = lectern::PubCommandLineForLog("tcp://127.0.0.1:1", "m");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(lectern::StartPublishThread("tcp://127.0.0.1:1", "m", pub.folder()));
    ASSERT_TRUE(LoggedWithin("PUB MSG FAILED!  " + command_line));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_TRUE(Logs().Has("did not end within 300 ms"));
    const pid_t pid = std::stoi(crest::harness::ReadFile(pub.File("pid")));
    EXPECT_NE(kill(pid, 0), 0) << "pub " << pid << " still runs";
}

TEST_F(PublisherTest, AMissingPubFails) {
    crest::harness::TempDir empty("nopub");
    ASSERT_TRUE(lectern::StartPublishThread("tcp://127.0.0.1:1", "m", empty.path() + "/"));
    ASSERT_TRUE(LoggedWithin("PUB MSG FAILED!  pub tcp://127.0.0.1:1 Tidecast \"m\""));
    EXPECT_TRUE(Logs().Has("cannot start " + empty.path() + "/pub"));
}

// Without a folder the program's own folder is used: the build's, with the real pub.
TEST_F(PublisherTest, TheRealPubFromTheProgramFolderReachesASubscriber) {
    using namespace crest::registry;
    {
        Key key;
        ASSERT_TRUE(
            Ok(CreateKey(Root::kLocalMachine, brokerlink::kSettingsKey, Access::kAll, &key)));
        key.SetString("User", g_broker->user());
        key.SetString("Password", g_broker->password());
        key.SetDword("SendAttempts", 40);
        key.SetDword("SendPollMs", 2);
        key.SetDword("SubscribePollMs", 20);
        key.SetDword("PubRetryPauseMs", 10);
        key.SetDword("PubSuccessPauseMs", 1);
    }
    const brokerlink::Settings settings = brokerlink::LoadSettings();
    std::mutex mutex;  // guards received
    std::vector<std::string> received;
    brokerlink::AddCallback([&](std::string text) {
        std::lock_guard lock(mutex);
        received.push_back(std::move(text));
    });
    std::atomic<bool> stop{false};
    std::thread subscriber([&] {
        brokerlink::Subscribe(g_broker->Uri(), "Tidecast", settings, [&] { return stop.load(); });
    });
    const std::string json =
        "{\"MQTTType\":\"CE0001\",\"Operation\":\"课程结束\",\"q\":\"a\"\"b\"}";
    const char* program_dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    ASSERT_NE(program_dir, nullptr);
    ASSERT_EQ(lectern::GetExeDir(), std::string(program_dir) + "/");
    // Publish until the subscription is up and the text arrives.
    const bool arrived = WaitUntil(
        [&] {
            lectern::StartPublishThread(g_broker->Uri(), json, "");
            return WaitUntil(
                [&] {
                    std::lock_guard lock(mutex);
                    return std::find(received.begin(), received.end(), json) != received.end();
                },
                1s, 20ms);
        },
        30s, 100ms);
    stop = true;
    subscriber.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(
        LoggedWithin("PUB MSG SUCCESS!  " + lectern::PubCommandLineForLog(g_broker->Uri(), json)));
    for (const std::string& line : Logs().Lines()) {
        EXPECT_EQ(line.find(g_broker->password()), std::string::npos) << line;
    }
}

}  // namespace
