#pragma once
// What the teaching-event tests share: the platform peer, a capture of the
// main log's lines, a clock the tests set, and the events the peer received.

#include <glog/logging.h>
#include <json/value.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "base/local_time.h"
#include "harness/harness.h"
#include "webservices/big_data.h"

namespace bigdatatest {

// A token the tests hand to the code; it must never reach a log file.
inline constexpr const char* kSecretToken = "tok-SECRET-77";

inline constexpr const char* kPostPath = "/api/IndepedentEvent/PostOne";
inline constexpr const char* kDiscoveryPath =
    "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";
inline constexpr const char* kTermPath =
    "/SysMgr/SysSetting/WS/Service_SysSetting.asmx/WS_SysMgr_G_GetTermInfo";
inline constexpr const char* kPeerTerm = "2024-2025学年第一学期";

crest::harness::PlatformPeerFixture& Peer();
std::string PeerIp();
std::string PeerPort();

// Every line written to the main log since the last Clear().
class LogCapture : public google::LogSink {
  public:
    void send(google::LogSeverity severity, const char* full_filename, const char* base_filename,
              int line, const std::tm* time, const char* message, size_t length) override;
    void Clear();
    bool Has(const std::string& text);
    int Count(const std::string& text);
    std::vector<std::string> Lines();

  private:
    std::mutex mutex_;  // guards lines_
    std::vector<std::string> lines_;
};
LogCapture& Logs();

// The reporter's clock, set by the tests.
class TestClock {
  public:
    void Set(int y, int mo, int d, int h, int mi, int s, int ms);
    lectern::LocalTime Now();
    lectern::EventClock Function();

  private:
    std::mutex mutex_;  // guards now_
    lectern::LocalTime now_{2024, 3, 1, 8, 0, 5, 7};
};

// One event the peer received.
struct PostedEvent {
    std::string body;        // the request's exact body
    std::string event_type;  // the envelope's "eventType"
    std::string json_data;   // the envelope's "jsonData" text
    Json::Value data;        // "jsonData" parsed
};

std::vector<PostedEvent> PostedEvents();
// Waits until the peer has received `count` events; they are returned.
std::vector<PostedEvent> WaitForEvents(
    std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Expected members of an event: key and exact JSON value (type included).
using Fields = std::vector<std::pair<std::string, Json::Value>>;
// Compares every member of `data` with `expected`: the same keys, no more, no
// fewer, each with the same type and value. Returns a description of every
// difference, empty when they match.
std::string CompareFields(const Json::Value& data, const Fields& expected);

// Reporter options for tests: no pauses, the given clock.
lectern::BigDataOptions FastOptions(TestClock& clock);

// Writes the platform's address into the registry (WebService key), as the
// worker reads it for learning results.
void WritePlatformAddressToRegistry();

// Makes the peer answer the discovery of `system_id` with nothing.
void HideSubSystem(const std::string& system_id);

}  // namespace bigdatatest
