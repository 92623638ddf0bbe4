#pragma once
// What the platform client's tests share: the platform peer, the main log in
// a folder of the test's own (scanned for secrets when the program ends),
// short time-outs, the decoder component, and tables of call cases.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace webtest {

// Every token and password the tests hand to the client holds this word, so
// the log scan finds any of them that slipped through.
inline constexpr const char* kSecretMark = "SECRET";

crest::harness::PlatformPeerFixture& Peer();
// The folder of the main log, the communication log and the operation log.
const std::string& LogFolder();

// Where a call is sent: the peer, or a loopback port where nothing listens.
struct Target {
    std::string ip;
    std::string port;
    std::string base;  // "http://ip:port/"
};
Target PeerTarget();
Target RefusedTarget();

// One call of the client, run against the peer in four ways: a success
// answer, a malformed answer, an error answer and a refused connection. The
// run returns a summary of its result and out arguments, which start from
// fixed values on each run.
struct CallCase {
    std::string name;
    std::string method = "GET";
    std::string path;            // the peer's path
    std::string expected_query;  // the raw query the peer must receive
    std::string expected_body;   // POST calls
    std::string success;         // answer bodies
    std::string malformed;
    std::string error;
    int error_status = 200;
    std::function<std::string(const Target&)> run;
    std::string on_success;  // expected summaries
    std::string on_malformed;
    std::string on_error;
    std::string on_refused;
};

// Runs every case in its four ways and checks its summaries and request.
void RunCallCases(const std::vector<CallCase>& cases);

// "1" or "0".
inline std::string B(bool value) { return value ? "1" : "0"; }

}  // namespace webtest
