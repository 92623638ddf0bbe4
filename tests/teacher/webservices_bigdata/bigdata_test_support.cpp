/*
 * Provides the surroundings in which the teaching-event tests run and the means to inspect what
 * was sent. Two global environments are registered during static initialisation: the platform peer
 * first, then the main log with its capture and short time-outs. The code under test posts to the
 * peer, and PostedEvents turns the recorded requests back into parsed events, which WaitForEvents
 * polls for and CompareFields checks. The log capture and the test clock are locked because the
 * code under test may use them from other threads.
 */
#include "bigdata_test_support.h"

#include <json/reader.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "shell/main_log.h"
#include "shell/registry_config.h"
#include "webservices/curl_request.h"
#include "webservices/web_client_context.h"

namespace bigdatatest {
namespace {

// googletest owns the environment and deletes it, so this pointer must not be deleted.
// Environments are set up in order of registration and torn down in reverse, so the peer is up
// before the log environment and outlasts it.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Points the main log at a folder of the test's own, captures its lines and
// shortens the request time-outs. At the end every log file is scanned for
// the secret token.
class LogEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(lectern::GLog::GetInstance().Init(dir_.path()));
        // glog stores only the pointer, so the sink has to be removed again in TearDown.
        google::AddLogSink(&Logs());
        lectern::SetCurlRequestTimeouts(
            {std::chrono::milliseconds(1000), std::chrono::milliseconds(2000)});
        crest::http::HttpServiceSettings http = crest::http::HttpServiceSettings::Default();
        http.connect_timeout = std::chrono::milliseconds(1000);
        http.send_timeout = std::chrono::milliseconds(1000);
        http.receive_timeout = std::chrono::milliseconds(1000);
        lectern::SetWebHttpSettings(http);
    }

    void TearDown() override {
        google::RemoveLogSink(&Logs());
        // glog buffers its output; without the flush the scan could miss the latest lines. INFO is
        // the lowest severity, so the higher ones are flushed too.
        google::FlushLogFiles(google::GLOG_INFO);
        // Counting the files keeps the scan from passing merely because there was nothing to read.
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                EXPECT_EQ(line.find(kSecretToken), std::string::npos)
                    << "a secret in " << entry.path() << ": " << line;
            }
        }
        EXPECT_GT(files, 0) << "no main log was written";
    }

  private:
    crest::harness::TempDir dir_{"bigdata-log"};
};

[[maybe_unused]] auto* g_logs = ::testing::AddGlobalTestEnvironment(new LogEnvironment);

// Valid JSON that is not an object, such as an array, also gives false, although out has then been
// filled.
bool ParseObject(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors) && out.isObject();
}

}  // namespace

crest::harness::PlatformPeerFixture& Peer() { return *g_peer; }
std::string PeerIp() { return "127.0.0.1"; }
std::string PeerPort() { return std::to_string(g_peer->port()); }

void LogCapture::send(google::LogSeverity, const char*, const char*, int, const std::tm*,
                      const char* message, size_t length) {
    std::lock_guard lock(mutex_);
    // The message is not null-terminated, so the length must be used to copy it.
    lines_.emplace_back(message, length);
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

int LogCapture::Count(const std::string& text) {
    std::lock_guard lock(mutex_);
    int count = 0;
    // Each matching line adds one, even if it contains the text several times.
    for (const std::string& line : lines_) count += line.find(text) != std::string::npos;
    return count;
}

// Takes no lock itself: Count locks the mutex, which is not recursive.
bool LogCapture::Has(const std::string& text) { return Count(text) > 0; }

std::vector<std::string> LogCapture::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

LogCapture& Logs() {
    static LogCapture capture;
    return capture;
}

void TestClock::Set(int y, int mo, int d, int h, int mi, int s, int ms) {
    std::lock_guard lock(mutex_);
    now_ = {y, mo, d, h, mi, s, ms};
}

lectern::LocalTime TestClock::Now() {
    std::lock_guard lock(mutex_);
    return now_;
}

lectern::EventClock TestClock::Function() {
    // The returned function holds a pointer to this clock, so the clock must outlive it and any
    // options that contain it. A later Set shows in the next call.
    return [this] { return Now(); };
}

std::vector<PostedEvent> PostedEvents() {
    std::vector<PostedEvent> events;
    for (const crest::harness::PeerRequest& request : g_peer->RequestsTo(kPostPath)) {
        PostedEvent event;
        // A body that cannot be parsed still yields an event, with the other members left empty,
        // so the number of events equals the number of requests.
        event.body = request.body;
        Json::Value envelope;
        if (ParseObject(request.body, envelope)) {
            event.event_type = envelope["eventType"].asString();
            event.json_data = envelope["jsonData"].asString();
            // The second parse is needed because jsonData arrives as a string, not as a nested
            // object.
            ParseObject(event.json_data, event.data);
        }
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<PostedEvent> WaitForEvents(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<PostedEvent> events;
    crest::harness::WaitUntil(
        [&] {
            events = PostedEvents();
            return events.size() >= count;
        },
        timeout, std::chrono::milliseconds(20));
    // After a time-out this holds fewer events than asked for, and it can also hold more, so
    // callers check the size before indexing.
    return events;
}

std::string CompareFields(const Json::Value& data, const Fields& expected) {
    std::string differences;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    auto text = [&](const Json::Value& v) { return Json::writeString(writer, v); };
    // The member look-ups below need an object, so any other type is reported at once.
    if (!data.isObject()) return "the event data is not an object: " + text(data);
    for (const auto& [key, value] : expected) {
        if (!data.isMember(key)) {
            differences += "\n  missing " + key;
        } else if (!(data[key] == value) || data[key].type() != value.type()) {
            // The type counts as well as the value: a number 1 does not match the text "1".
            differences += "\n  " + key + ": got " + text(data[key]) + ", want " + text(value);
        }
    }
    // The first loop finds missing and differing members; this one finds those that nobody
    // expected.
    for (const std::string& key : data.getMemberNames()) {
        bool known = false;
        for (const auto& field : expected) known = known || field.first == key;
        if (!known) differences += "\n  unexpected " + key + " = " + text(data[key]);
    }
    return differences;
}

lectern::BigDataOptions FastOptions(TestClock& clock) {
    lectern::BigDataOptions options;
    options.event_pause = std::chrono::milliseconds(0);
    options.resource_pause = std::chrono::milliseconds(0);
    options.clock = clock.Function();
    return options;
}

void WritePlatformAddressToRegistry() {
    ASSERT_TRUE(lectern::WriteRegString(lectern::kWebServiceKey, "WebServiceIP", PeerIp()));
    ASSERT_TRUE(lectern::WriteRegString(lectern::kWebServiceKey, "WebServicePort", PeerPort()));
}

void HideSubSystem(const std::string& system_id) {
    crest::harness::PeerAnswer answer;
    answer.method = "GET";
    answer.path = kDiscoveryPath;
    answer.query = "sysID=" + system_id;
    // The reply is well-formed but lists no server, so the lookup itself succeeds and finds no
    // address. The query limits it to this one system.
    answer.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfString />";
    answer.content_type = "text/xml; charset=utf-8";
    ASSERT_TRUE(Peer().SetAnswer(answer)) << Peer().error();
}

}  // namespace bigdatatest
