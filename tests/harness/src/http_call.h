#pragma once

#include <string>

namespace crest::harness::detail {

struct HttpResult {
    bool ok = false;  // transport worked (any status)
    long status = 0;
    std::string body;
    std::string error;
};

// One request with libcurl, no proxy, 10 s limit.
HttpResult HttpCall(const std::string& method, const std::string& url,
                    const std::string& body = "");

}  // namespace crest::harness::detail
