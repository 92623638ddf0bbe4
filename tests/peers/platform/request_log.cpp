/*
 * Keeps requests in memory and turns them into JSON. Add stores a copy and, once OpenRecordFile
 * has succeeded, also writes the request to the file; ToJson builds its list from memory alone.
 * Both go through RequestToJson, so their objects have the same shape.
 */
#include "request_log.h"

#include <json/writer.h>

#include "harness/base64.h"
#include "platform/text/codepage.h"

namespace crest::peer {
namespace {

// JSON strings must be UTF-8: bytes that are not are read as GBK (what the
// suite sends as ANSI), and undecodable bytes become '?'.
std::string AsText(const std::string& bytes) {
    if (crest::text::IsValidUtf8(bytes)) return bytes;
    return crest::text::AnsiToUtf8(bytes);
}

}  // namespace

bool RequestLog::OpenRecordFile(const std::string& path) {
    record_.open(path, std::ios::app | std::ios::binary);
    return static_cast<bool>(record_);
}

Json::Value RequestLog::RequestToJson(const Request& request) {
    Json::Value j(Json::objectValue);
    j["method"] = request.method;
    j["path"] = AsText(request.path);
    j["raw_query"] = AsText(request.raw_query);
    Json::Value query(Json::objectValue), query_b64(Json::objectValue);
    for (const auto& [key, value] : request.query) {
        // Keys whose bytes convert to the same text share one entry, and the last one visited
        // wins.
        query[AsText(key)] = AsText(value);
        query_b64[AsText(key)] = crest::harness::Base64Encode(value);
    }
    j["query"] = query;
    j["query_base64"] = query_b64;
    Json::Value headers(Json::objectValue);
    for (const auto& [name, value] : request.headers) headers[name] = AsText(value);
    j["headers"] = headers;
    j["body"] = AsText(request.body);
    // Base64 carries the exact bytes, which the text form above may have changed.
    j["body_base64"] = crest::harness::Base64Encode(request.body);
    return j;
}

void RequestLog::Add(const Request& request) {
    requests_.push_back(request);
    if (record_.is_open()) {
        Json::StreamWriterBuilder w;
        // Without indentation the writer adds no line breaks, which keeps each request on one
        // line.
        w["indentation"] = "";
        w["emitUTF8"] = true;
        record_ << Json::writeString(w, RequestToJson(request)) << '\n';
        // Flushed per request so that a reader sees the line while the peer still runs.
        record_.flush();
    }
}

Json::Value RequestLog::ToJson() const {
    Json::Value list(Json::arrayValue);
    for (const auto& r : requests_) list.append(RequestToJson(r));
    Json::Value out(Json::objectValue);
    out["requests"] = list;
    return out;
}

}  // namespace crest::peer
