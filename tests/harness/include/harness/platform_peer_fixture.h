#pragma once

#include <map>
#include <string>
#include <vector>

#include "harness/server_fixture.h"

namespace crest::harness {

// One answer the platform peer gives, set by a test.
struct PeerAnswer {
    std::string method = "GET";  // "*" matches every method
    std::string path;            // exact path, e.g. "/api/login"
    // Optional query match: "a=1&b=x" matches requests whose decoded query
    // holds at least these pairs. Answers with a query match win over those
    // without.
    std::string query;
    int status = 200;
    std::string body;  // any bytes: malformed JSON, GBK text, ...
    std::string content_type = "application/json; charset=utf-8";
    std::map<std::string, std::string> headers;  // extra answer headers
    int delay_ms = 0;                            // wait this long before answering (time-out tests)
    // 0: the answer stays until Reset() (a later one for the same request
    // replaces it). n > 0: queued, used for the next n matching requests,
    // before any standing answer; queued answers are used in the order set.
    int times = 0;
};

// One request the peer received.
struct PeerRequest {
    std::string method;
    std::string path;       // without the query
    std::string raw_query;  // as sent, still percent-encoded
    // Decoded query pairs. Values that are not UTF-8 are taken as GBK and
    // converted to UTF-8 here; query_bytes has the decoded bytes untouched.
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> query_bytes;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;                            // exact bytes
};

// The school platform's stand-in (tests/peers/platform), on a loopback port
// it picks itself. Built-in answers serve the demo; tests override them.
class PlatformPeerFixture : public ServerFixture {
  public:
    struct Options {
        std::string fixtures_dir;  // --fixtures: *.json answer files loaded at start
        std::string record_file;   // --record: every request appended as a JSON line
        int port = 0;              // 0: the peer picks one (kept across Restart())
        int class_size = 0;        // --class-size: pupils of the demo class (0: the peer's 3)
    };
    PlatformPeerFixture();
    explicit PlatformPeerFixture(Options options);

    bool Start() override;

    // "http://127.0.0.1:PORT"
    std::string BaseUrl() const;
    std::string Url(const std::string& path) const { return BaseUrl() + path; }

    // Control endpoints; false (with error()) when the peer did not accept.
    bool SetAnswer(const PeerAnswer& answer);
    // Shorthand: a standing answer with this status and body.
    bool SetAnswer(const std::string& method, const std::string& path, int status,
                   const std::string& body);
    // Forgets every answer set and every request recorded.
    bool Reset();
    // Every request recorded since start or Reset(), oldest first (control
    // requests are not recorded).
    std::vector<PeerRequest> Requests();
    // Those whose path is `path`.
    std::vector<PeerRequest> RequestsTo(const std::string& path);

  private:
    Options options_;
};

// The peer program: $CRESTHALL_PROGRAM_DIR/platform_peer, else the build's
// program folder.
std::string PlatformPeerProgram();

}  // namespace crest::harness
