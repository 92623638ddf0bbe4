#pragma once
// HTTP transport over libcurl in place of WinINet: one blocking request per
// call, with connect, send and receive time-outs, the status code and body of
// the answer and the kind of failure. Nothing here logs.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace crest::net {

// libcurl's global set-up, done once per process; every call below does it.
void EnsureCurlReady();

struct HttpTimeouts {
    // Time to establish the connection.
    std::chrono::milliseconds connect{5000};
    // Longest time the request may wait while sending without progress.
    std::chrono::milliseconds send{5000};
    // Longest time the request may wait for (more of) the answer.
    std::chrono::milliseconds receive{5000};
    // Limit on the whole transfer; none when unset.
    std::optional<std::chrono::milliseconds> total;
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body;                  // sent when not empty, or when send_body is set
    bool send_body = false;
    std::string user_agent;  // none when empty
    HttpTimeouts timeouts;
};

enum class HttpError {
    kNone,     // an answer came (whatever its status)
    kRefused,  // no connection could be made (refused, unreachable, no such host)
    kTimeout,  // a time-out passed
    kOther,    // anything else: bad URL, unsupported scheme, broken transfer, TLS
};

struct HttpResponse {
    HttpError error = HttpError::kOther;
    long status = 0;      // the HTTP status, 0 when no answer came
    std::string body;     // the answer's bytes as they came
    int curl_code = 0;    // libcurl's result code, for logs
    std::string message;  // why it failed, for logs (no credentials in it)

    bool answered() const { return error == HttpError::kNone; }
};

// Performs one request. Never throws.
HttpResponse HttpPerform(const HttpRequest& request);

// The scheme of a URL in lower case ("http", "https", "ftp", ...), empty when
// the URL has none.
std::string UrlScheme(const std::string& url);

}  // namespace crest::net
