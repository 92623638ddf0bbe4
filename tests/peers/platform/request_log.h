#pragma once

#include <json/value.h>

#include <fstream>
#include <string>
#include <vector>

#include "endpoint_table.h"

namespace crest::peer {

// Every request the peer answered, for tests to inspect; optionally also
// appended to a file, one JSON object per line.
class RequestLog {
  public:
    // False when the record file cannot be opened.
    bool OpenRecordFile(const std::string& path);
    void Add(const Request& request);
    void Clear() { requests_.clear(); }
    // {"requests": [ {method, path, raw_query, query, query_base64, headers,
    //                 body, body_base64}, ... ]}
    Json::Value ToJson() const;
    static Json::Value RequestToJson(const Request& request);

  private:
    std::vector<Request> requests_;
    std::ofstream record_;
};

}  // namespace crest::peer
