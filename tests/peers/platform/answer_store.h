#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "endpoint_table.h"

namespace crest::peer {

// Answers a test set at run time, in front of the built-in endpoints.
// Choice for a request: queued answers (times > 0) in the order set, then
// standing answers (times == 0) — one with a query match before one without,
// the later set before the earlier.
class AnswerStore {
  public:
    struct Answer {
        std::string method = "GET";  // "*": any
        std::string path;
        std::map<std::string, std::string> query;  // pairs the request must hold
        Response response;
        int times = 0;
    };

    // Parses the JSON form ({method, path, query, status, body | body_base64,
    // content_type, headers, delay_ms, times}); `base_dir` resolves
    // "body_file". nullopt with `error` set when it is not an answer.
    static std::optional<Answer> FromJson(const Json::Value& json, const std::string& base_dir,
                                          std::string& error);

    void Add(Answer answer);
    // The answer for this request (using up one of a queued one's times).
    std::optional<Response> Take(const Request& request);
    void Clear() { answers_.clear(); }
    std::size_t size() const { return answers_.size(); }

  private:
    struct Entry {
        Answer answer;
        std::uint64_t order;
    };
    static bool Matches(const Answer& answer, const Request& request);
    std::vector<Entry> answers_;
    std::uint64_t next_order_ = 0;
};

// Loads every *.json file of `dir` (an answer object or an array of them).
bool LoadFixtureFolder(const std::string& dir, AnswerStore& store, std::string& error);

}  // namespace crest::peer
