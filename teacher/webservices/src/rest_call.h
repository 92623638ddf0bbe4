#pragma once
// One request of the platform's REST services through the libcurl request
// functions, with the address and answer lines of the REST calls:
// "<label> address：<url>", then "<label> success return:<answer>" or, at
// error level, "<label> failed return:<answer>".

#include <string>

namespace lectern {

enum class RestMethod { kGet, kGetWithHeader, kPost };

struct RestRequest {
    RestMethod method = RestMethod::kGet;
    std::string url;
    std::string body;            // kPost only
    std::string address_suffix;  // appended to the address line
};

// True when the transfer completed with status 200; `answer` is the answer (UTF-8).
bool SendRest(const RestRequest& request, std::string& answer);

// SendRest with the lines above.
bool LoggedRest(const std::string& label, const RestRequest& request, std::string& answer);

}  // namespace lectern
