/*
 * Starts the platform_peer program and steers it over HTTP while it runs. Start builds the command
 * line from the options; after that SetAnswer and Reset post to control paths under /__peer/, and
 * Requests fetches what the peer has received. Each control call needs a working transport and
 * status 200, and otherwise leaves its reason in error_.
 */
#include "harness/platform_peer_fixture.h"

#include <json/reader.h>
#include <json/writer.h>
#include <stdlib.h>

#include <sstream>

#include "harness/base64.h"
#include "http_call.h"
#include "platform/text/codepage.h"

#ifndef CRESTHALL_BUILD_PROGRAM_DIR
// Lets the file build without the define; the folder then has to come from the environment.
#define CRESTHALL_BUILD_PROGRAM_DIR ""
#endif

namespace crest::harness {
namespace {

std::map<std::string, std::string> StringMap(const Json::Value& object) {
    std::map<std::string, std::string> out;
    if (!object.isObject()) return out;
    // asString turns numbers and booleans into text but throws on nested arrays or objects, so the
    // values must be plain.
    for (const auto& name : object.getMemberNames()) out[name] = object[name].asString();
    return out;
}

}  // namespace

std::string PlatformPeerProgram() {
    const char* dir = ::getenv("CRESTHALL_PROGRAM_DIR");
    // A variable that is set but empty counts as unset and falls back to the folder fixed at build
    // time.
    std::string base = (dir && *dir) ? dir : CRESTHALL_BUILD_PROGRAM_DIR;
    return base + "/platform_peer";
}

PlatformPeerFixture::PlatformPeerFixture() : PlatformPeerFixture(Options{}) {}

PlatformPeerFixture::PlatformPeerFixture(Options options)
    : ServerFixture("platform_peer"), options_(std::move(options)) {}

bool PlatformPeerFixture::Start() {
    // A port already known wins over the one in the options, so a restart asks for the same port
    // and earlier URLs keep working.
    std::vector<std::string> argv = {PlatformPeerProgram(), "--port",
                                     std::to_string(port_ > 0 ? port_ : options_.port)};
    if (!options_.fixtures_dir.empty()) {
        argv.insert(argv.end(), {"--fixtures", options_.fixtures_dir});
    }
    if (!options_.record_file.empty()) argv.insert(argv.end(), {"--record", options_.record_file});
    // Zero or less leaves the flag out, and the program's own default applies.
    if (options_.class_size > 0)
        argv.insert(argv.end(), {"--class-size", std::to_string(options_.class_size)});
    return LaunchAndReadPort(argv);
}

std::string PlatformPeerFixture::BaseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_);
}

bool PlatformPeerFixture::SetAnswer(const PeerAnswer& answer) {
    Json::Value j(Json::objectValue);
    j["method"] = answer.method;
    j["path"] = answer.path;
    // An empty query is left out rather than sent as an empty object, so the peer can tell "not
    // given" from "given".
    if (!answer.query.empty()) j["query"] = answer.query;
    j["status"] = answer.status;
    // Control JSON must be UTF-8 text; other bytes travel as base64.
    if (crest::text::IsValidUtf8(answer.body)) {
        j["body"] = answer.body;
    } else {
        j["body_base64"] = Base64Encode(answer.body);
    }
    j["content_type"] = answer.content_type;
    Json::Value headers(Json::objectValue);
    for (const auto& [name, value] : answer.headers) headers[name] = value;
    j["headers"] = headers;
    j["delay_ms"] = answer.delay_ms;
    j["times"] = answer.times;
    Json::StreamWriterBuilder w;
    w["emitUTF8"] = true;
    auto r = detail::HttpCall("POST", Url("/__peer/answer"), Json::writeString(w, j));
    if (!r.ok || r.status != 200) {
        // When the peer did answer, its body holds the explanation; when the transfer itself
        // failed, there is only libcurl's message.
        error_ = "peer did not take the answer: " + (r.ok ? r.body : r.error);
        return false;
    }
    return true;
}

bool PlatformPeerFixture::SetAnswer(const std::string& method, const std::string& path, int status,
                                    const std::string& body) {
    // Fields not set here, such as the delay and the headers, keep the defaults of PeerAnswer.
    PeerAnswer a;
    a.method = method;
    a.path = path;
    a.status = status;
    a.body = body;
    return SetAnswer(a);
}

bool PlatformPeerFixture::Reset() {
    auto r = detail::HttpCall("POST", Url("/__peer/reset"), "{}");
    if (!r.ok || r.status != 200) {
        error_ = "peer did not reset: " + (r.ok ? r.body : r.error);
        return false;
    }
    return true;
}

// An empty list can mean no requests or a failed call; only error_ tells them apart, and a
// successful call does not clear it.
std::vector<PeerRequest> PlatformPeerFixture::Requests() {
    std::vector<PeerRequest> out;
    auto r = detail::HttpCall("GET", Url("/__peer/requests"));
    if (!r.ok || r.status != 200) {
        error_ = "peer did not list requests: " + (r.ok ? r.body : r.error);
        return out;
    }
    Json::Value json;
    Json::CharReaderBuilder rb;
    std::string parse_error;
    std::istringstream in(r.body);
    if (!Json::parseFromStream(rb, in, &json, &parse_error)) {
        error_ = "peer's request list is not JSON: " + parse_error;
        return out;
    }
    // A missing "requests" member reads as null and the loop runs zero times.
    for (const auto& j : json["requests"]) {
        PeerRequest p;
        p.method = j["method"].asString();
        p.path = j["path"].asString();
        p.raw_query = j["raw_query"].asString();
        p.query = StringMap(j["query"]);
        for (const auto& [key, b64] : StringMap(j["query_base64"])) {
            // A value that does not decode still gets its key, with empty bytes, so a test can see
            // the parameter was there.
            p.query_bytes[key] = Base64Decode(b64).value_or("");
        }
        p.headers = StringMap(j["headers"]);
        // The base64 form is preferred because it can carry any bytes; the plain text is used only
        // when decoding yields no value.
        p.body = Base64Decode(j["body_base64"].asString()).value_or(j["body"].asString());
        out.push_back(std::move(p));
    }
    return out;
}

// Compares the whole path exactly and keeps the order of the peer's list; each call fetches that
// list again.
std::vector<PeerRequest> PlatformPeerFixture::RequestsTo(const std::string& path) {
    std::vector<PeerRequest> out;
    for (auto& r : Requests()) {
        if (r.path == path) out.push_back(std::move(r));
    }
    return out;
}

}  // namespace crest::harness
