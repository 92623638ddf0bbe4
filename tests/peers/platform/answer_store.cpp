/*
 * Turns JSON descriptions into canned HTTP answers and picks one for each request. Answers come
 * from FromJson, either directly or through LoadFixtureFolder, and go into one list through Add.
 * Take searches that list twice, first for queued answers, which are used up, then for the best
 * standing one, which stays. The store has no lock of its own, so callers on several threads must
 * serialize their calls.
 */
#include "answer_store.h"

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/base64.h"
#include "query_string.h"

namespace crest::peer {
namespace {

// `ok` tells whether the file could be opened, which lets the caller tell an empty file from an
// unreadable one.
std::string Slurp(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The whole query must be equal here, unlike in Matches, where the request may hold more pairs.
bool SameKey(const AnswerStore::Answer& a, const AnswerStore::Answer& b) {
    return a.method == b.method && a.path == b.path && a.query == b.query;
}

}  // namespace

std::optional<AnswerStore::Answer> AnswerStore::FromJson(const Json::Value& json,
                                                         const std::string& base_dir,
                                                         std::string& error) {
    if (!json.isObject()) {
        error = "an answer is a JSON object";
        return std::nullopt;
    }
    Answer a;
    a.method = json.get("method", "GET").asString();
    a.path = json.get("path", "").asString();
    // The empty test comes first because front() on an empty string is undefined.
    if (a.path.empty() || a.path.front() != '/') {
        error = "answer needs a path starting with '/'";
        return std::nullopt;
    }
    a.query = ParseQuery(json.get("query", "").asString());
    a.response.status = json.get("status", 200).asInt();
    if (a.response.status < 100 || a.response.status > 599) {
        error = "status out of range";
        return std::nullopt;
    }
    // When several body fields are given, body_base64 wins over body_file, and body_file over
    // body.
    if (json.isMember("body_base64")) {
        auto bytes = crest::harness::Base64Decode(json["body_base64"].asString());
        if (!bytes) {
            error = "body_base64 is not base64";
            return std::nullopt;
        }
        a.response.body = *bytes;
    } else if (json.isMember("body_file")) {
        std::filesystem::path file = json["body_file"].asString();
        if (file.is_relative()) file = std::filesystem::path(base_dir) / file;
        bool ok = false;
        a.response.body = Slurp(file.string(), ok);
        if (!ok) {
            error = "cannot read body_file " + file.string();
            return std::nullopt;
        }
    } else {
        // On a const value a missing member reads as null and is not inserted, so an answer
        // without a body gets an empty one.
        const Json::Value& body = json["body"];
        // A JSON value other than a string is sent as its compact text.
        if (body.isString() || body.isNull()) {
            a.response.body = body.asString();
        } else {
            Json::StreamWriterBuilder w;
            w["indentation"] = "";
            w["emitUTF8"] = true;
            a.response.body = Json::writeString(w, body);
        }
    }
    a.response.content_type =
        json.get("content_type", "application/json; charset=utf-8").asString();
    const Json::Value& headers = json["headers"];
    if (headers.isObject()) {
        for (const auto& name : headers.getMemberNames()) {
            a.response.headers[name] = headers[name].asString();
        }
    }
    a.response.delay_ms = std::max(0, json.get("delay_ms", 0).asInt());
    // A negative count becomes 0, which makes the answer a standing one.
    a.times = std::max(0, json.get("times", 0).asInt());
    return a;
}

void AnswerStore::Add(Answer answer) {
    // A new standing answer replaces the standing one with the same method, path and query. Queued
    // answers are left alone and may repeat a key, since they are served one after another.
    if (answer.times == 0) {
        answers_.erase(std::remove_if(answers_.begin(), answers_.end(),
                                      [&](const Entry& e) {
                                          return e.answer.times == 0 && SameKey(e.answer, answer);
                                      }),
                       answers_.end());
    }
    answers_.push_back({std::move(answer), next_order_++});
}

bool AnswerStore::Matches(const Answer& answer, const Request& request) {
    if (answer.path != request.path) return false;
    if (answer.method != "*" && answer.method != request.method) return false;
    // Extra pairs in the request do no harm: an answer asking for a=1 matches "a=1&b=2" but not
    // "a=2". An answer without a query matches any.
    for (const auto& [key, value] : answer.query) {
        auto it = request.query.find(key);
        if (it == request.query.end() || it->second != value) return false;
    }
    return true;
}

std::optional<Response> AnswerStore::Take(const Request& request) {
    // Queued, oldest first.
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        if (it->answer.times > 0 && Matches(it->answer, request)) {
            // Copied before the erase, which destroys the entry and invalidates the iterator. An
            // answer with times 2 is served twice and leaves the list on the second call.
            Response r = it->answer.response;
            if (--it->answer.times == 0) answers_.erase(it);
            return r;
        }
    }
    // Standing: a query match first, then the latest set.
    const Entry* best = nullptr;
    for (const auto& e : answers_) {
        if (e.answer.times != 0 || !Matches(e.answer, request)) continue;
        // More query pairs win, and equal numbers go to the higher order. With sizes 0, 1, 1 and
        // orders 5, 2, 3, the answer of order 3 is chosen.
        if (!best || e.answer.query.size() > best->answer.query.size() ||
            (e.answer.query.size() == best->answer.query.size() && e.order > best->order)) {
            best = &e;
        }
    }
    if (best) return best->answer.response;
    return std::nullopt;
}

bool LoadFixtureFolder(const std::string& dir, AnswerStore& store, std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        error = "cannot read fixture folder " + dir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified, so sorting by path makes the load order repeatable. It
    // matters because a later standing answer replaces an earlier one with the same key.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        bool ok = false;
        std::string text = Slurp(file.string(), ok);
        Json::Value json;
        Json::CharReaderBuilder rb;
        std::string parse_error;
        std::istringstream in(text);
        if (!ok || !Json::parseFromStream(rb, in, &json, &parse_error)) {
            error = file.string() + ": " + parse_error;
            return false;
        }
        // A single object is wrapped in an array so that both file forms go through the same loop.
        Json::Value list = json.isArray() ? json : Json::Value(Json::arrayValue);
        if (!json.isArray()) list.append(json);
        for (const auto& item : list) {
            auto answer = AnswerStore::FromJson(item, dir, error);
            if (!answer) {
                error = file.string() + ": " + error;
                return false;
            }
            // Answers go in one by one, so those added before a bad item stay in the store when
            // the load fails.
            store.Add(std::move(*answer));
        }
    }
    return true;
}

}  // namespace crest::peer
