#pragma once
// The request functions of the platform's REST services over libcurl. Each
// call is synchronous on the caller's thread with a handle of its own, so the
// functions may run on several threads at once. They return true exactly when
// the transfer completed with HTTP status 200; only then is `answer` replaced,
// by the answer with its percent escapes decoded (a '+' stays a '+').
// Otherwise `answer` keeps what it held. No code page is converted: callers
// hand in and get back the bytes the service speaks.

#include <chrono>
#include <string>

namespace lectern {

struct CurlRequestTimeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds total{3000};  // for the whole transfer
};

// The time-outs of every call below (tests shorten them).
CurlRequestTimeouts GetCurlRequestTimeouts();
void SetCurlRequestTimeouts(CurlRequestTimeouts timeouts);

bool HttpGet(const std::string& url, std::string& answer);

// `header` is one "Name: value" line, sent besides the usual ones.
bool HttpGetWithHeader(const std::string& url, const char* header, std::string& answer);

// POSTs `json` with "content-type: application/json".
bool HttpPost(const std::string& url, const std::string& json, std::string& answer);

// HttpPost for a teaching-event record; logs the completed transfer.
bool BigDataPostMsg(const std::string& url, const std::string& json, std::string& answer);

}  // namespace lectern
