/*
 * Sends the GET and POST requests of the web services and hands back the percent-decoded answer.
 * The public functions differ only in method, headers, body and log line; all of them go through
 * Request, which builds the HTTP request and judges the result. The timeouts are shared by the
 * whole process and can be changed from any thread, because they are read and written under one
 * mutex.
 */
#include "webservices/curl_request.h"

#include <curl/curl.h>
#include <glog/logging.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/http_client.h"

namespace lectern {
namespace {

std::mutex g_timeouts_mutex;  // guards g_timeouts
CurlRequestTimeouts g_timeouts;

// Lets a unique_ptr release the curl handle on every return path of Unescape.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// libcurl's percent-unescaping: "%XY" becomes the byte, '+' stays.
std::string Unescape(const std::string& text) {
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) return text;
    int length = 0;
    char* raw =
        curl_easy_unescape(handle.get(), text.data(), static_cast<int>(text.size()), &length);
    if (raw == nullptr) return text;
    // Built from the reported length, not up to a terminator, because "%00" decodes to a NUL byte
    // inside the text. The buffer belongs to libcurl and must go back through curl_free.
    std::string out(raw, static_cast<std::size_t>(length));
    curl_free(raw);
    return out;
}

// The completed-transfer line of BigDataPostMsg is written once the transfer
// went through, whatever its status.
bool Request(const std::string& method, const std::string& url, std::vector<std::string> headers,
             const std::string* body, std::string& answer, const char* log_completed) {
    crest::net::HttpRequest request;
    request.method = method;
    request.url = url;
    request.headers = std::move(headers);
    // A null body means no body at all; an empty one is still marked for sending.
    if (body != nullptr) {
        request.body = *body;
        request.send_body = true;
    }
    // Works on a copy, so a later SetCurlRequestTimeouts affects only requests that have not
    // reached this point.
    const CurlRequestTimeouts timeouts = GetCurlRequestTimeouts();
    request.timeouts.connect = timeouts.connect;
    request.timeouts.send = std::chrono::milliseconds(0);
    request.timeouts.receive = std::chrono::milliseconds(0);
    request.timeouts.total = timeouts.total;
    crest::net::HttpResponse response = crest::net::HttpPerform(request);
    if (!response.answered()) return false;
    if (log_completed != nullptr) LOG(INFO) << log_completed;
    // Only 200 counts as success; even a 204 returns false. On each failure path `answer` keeps
    // what the caller had in it.
    if (response.status != 200) return false;
    answer = Unescape(response.body);
    return true;
}

}  // namespace

CurlRequestTimeouts GetCurlRequestTimeouts() {
    std::lock_guard lock(g_timeouts_mutex);
    return g_timeouts;
}

void SetCurlRequestTimeouts(CurlRequestTimeouts timeouts) {
    std::lock_guard lock(g_timeouts_mutex);
    g_timeouts = timeouts;
}

bool HttpGet(const std::string& url, std::string& answer) {
    return Request("GET", url, {"cache-control: no-cache"}, nullptr, answer, nullptr);
}

bool HttpGetWithHeader(const std::string& url, const char* header, std::string& answer) {
    std::vector<std::string> headers = {"cache-control: no-cache"};
    // A null or empty header is left out, so the request then equals that of HttpGet.
    if (header != nullptr && *header != '\0') headers.emplace_back(header);
    return Request("GET", url, std::move(headers), nullptr, answer, nullptr);
}

bool HttpPost(const std::string& url, const std::string& json, std::string& answer) {
    return Request("POST", url, {"cache-control: no-cache", "content-type: application/json"},
                   &json, answer, nullptr);
}

bool BigDataPostMsg(const std::string& url, const std::string& json, std::string& answer) {
    return Request("POST", url, {"cache-control: no-cache", "content-type: application/json"},
                   &json, answer, "BigDataPostMsg:curl_easy_perform() CURLE_OK");
}

}  // namespace lectern
