#pragma once
// HTTP transport over libcurl in place of WinINet: one blocking request per
// call, with connect, send and receive time-outs, the status code and body of
// the answer and the kind of failure. Nothing here logs.
//
// Every answer is bounded: its body has a size cap and the whole transfer an
// overall time limit, so neither an endless answer nor one that trickles a
// byte at a time (which never trips a per-read time-out) can hold a caller or
// fill its memory.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crest::net {

// libcurl's global set-up, done once per process; every call below does it.
void EnsureCurlReady();

// The limits a request has when its caller sets none.
inline constexpr std::chrono::milliseconds kDefaultHttpTotalTimeout{120000};
inline constexpr std::size_t kDefaultHttpMaxBodyBytes = 16u << 20;
// The limits of a download that streams its body to a file (lesson
// materials, videos included).
inline constexpr std::chrono::milliseconds kDefaultHttpDownloadTimeout{3600000};
inline constexpr std::size_t kDefaultHttpMaxDownloadBytes = std::size_t{8} << 30;

struct HttpTimeouts {
    // Time to establish the connection.
    std::chrono::milliseconds connect{5000};
    // Longest time the request may wait while sending without progress.
    std::chrono::milliseconds send{5000};
    // Longest time the request may wait for (more of) the answer.
    std::chrono::milliseconds receive{5000};
    // Limit on the whole transfer; kDefaultHttpTotalTimeout when unset.
    std::optional<std::chrono::milliseconds> total;
};

// Takes the answer's body piece by piece instead of the response holding it
// (a download streaming to its file); false stops the transfer.
using HttpBodySink = std::function<bool(std::string_view piece)>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body;                  // sent when not empty, or when send_body is set
    bool send_body = false;
    std::string user_agent;  // none when empty
    HttpTimeouts timeouts;
    // The largest body taken, in memory or by the sink; a longer answer
    // (announced or sent) fails with kTooLarge.
    std::size_t max_body_bytes = kDefaultHttpMaxBodyBytes;
    HttpBodySink body_sink;  // empty: the body is kept in the response
    // Set from any thread to stop the transfer (kCancelled); it is looked at
    // while the transfer runs and waits, at least about once a second.
    const std::atomic<bool>* cancel = nullptr;
};

enum class HttpError {
    kNone,       // an answer came (whatever its status)
    kRefused,    // no connection could be made (refused, unreachable, no such host)
    kTimeout,    // a time-out passed
    kTooLarge,   // the answer is longer than max_body_bytes
    kCancelled,  // the caller's cancel flag stopped it
    kOther,      // anything else: bad URL, unsupported scheme, broken transfer, TLS,
                 // a sink that stopped, no memory
};

struct HttpResponse {
    HttpError error = HttpError::kOther;
    long status = 0;      // the HTTP status, 0 when no answer came
    std::string body;     // the answer's bytes as they came
    int curl_code = 0;    // libcurl's result code, for logs
    std::string message;  // why it failed, for logs (no credentials in it)

    bool answered() const { return error == HttpError::kNone; }
};

// Performs one request. Never throws: a failure to allocate is a kOther result.
HttpResponse HttpPerform(const HttpRequest& request);

// The scheme of a URL in lower case ("http", "https", "ftp", ...), empty when
// the URL has none.
std::string UrlScheme(const std::string& url);

}  // namespace crest::net
