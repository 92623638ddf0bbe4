#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace crest::net {
namespace {

using Clock = std::chrono::steady_clock;

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Watches a transfer for stalls: libcurl only knows a total time-out, while
// the send and receive time-outs limit the wait without progress.
struct StallWatch {
    CURL* handle = nullptr;
    std::chrono::milliseconds send{0};
    std::chrono::milliseconds receive{0};
    bool connected = false;
    bool timed_out = false;
    curl_off_t last_up = -1;
    curl_off_t last_down = -1;
    Clock::time_point last_progress = Clock::now();
};

int OnProgress(void* user, curl_off_t down_total, curl_off_t down_now, curl_off_t up_total,
               curl_off_t up_now) {
    auto* watch = static_cast<StallWatch*>(user);
    const auto now = Clock::now();
    if (!watch->connected) {
        curl_off_t connect_time = 0;
        curl_easy_getinfo(watch->handle, CURLINFO_CONNECT_TIME_T, &connect_time);
        if (connect_time <= 0) return 0;  // still connecting: the connect time-out applies
        watch->connected = true;
        watch->last_progress = now;
    }
    if (down_now != watch->last_down || up_now != watch->last_up) {
        watch->last_down = down_now;
        watch->last_up = up_now;
        watch->last_progress = now;
        return 0;
    }
    const bool sending = up_total > 0 && up_now < up_total;
    const auto limit = sending ? watch->send : watch->receive;
    if (limit.count() > 0 && now - watch->last_progress > limit) {
        watch->timed_out = true;
        return 1;  // aborts the transfer
    }
    (void)down_total;
    return 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

HttpError ErrorKind(CURLcode code, bool stalled) {
    switch (code) {
        case CURLE_OK:
            return HttpError::kNone;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::kRefused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::kTimeout;
        case CURLE_ABORTED_BY_CALLBACK:
            return stalled ? HttpError::kTimeout : HttpError::kOther;
        default:
            return HttpError::kOther;
    }
}

long Millis(std::chrono::milliseconds ms) { return static_cast<long>(ms.count()); }

}  // namespace

void EnsureCurlReady() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string UrlScheme(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

HttpResponse HttpPerform(const HttpRequest& request) {
    EnsureCurlReady();
    HttpResponse response;
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        response.message = "cannot create a libcurl handle";
        return response;
    }
    CURL* h = handle.get();
    char error_text[CURL_ERROR_SIZE] = {0};
    StallWatch watch;
    watch.handle = h;
    watch.send = request.timeouts.send;
    watch.receive = request.timeouts.receive;

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& line : request.headers) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    const bool with_body = request.send_body || !request.body.empty();
    if (with_body) {
        // No "Expect: 100-continue" round trip before larger bodies.
        headers.reset(curl_slist_append(headers.release(), "Expect:"));
    }

    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    if (request.method == "GET") {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (with_body) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (!request.user_agent.empty()) {
        curl_easy_setopt(h, CURLOPT_USERAGENT, request.user_agent.c_str());
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.timeouts.connect));
    if (request.timeouts.total) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Millis(*request.timeouts.total));
    }
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);

    const CURLcode code = curl_easy_perform(h);
    response.curl_code = static_cast<int>(code);
    response.error = ErrorKind(code, watch.timed_out);
    if (code == CURLE_OK) {
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }
    if (watch.timed_out) {
        response.message = "no progress within the time-out";
    } else {
        response.message = error_text[0] != '\0' ? error_text : curl_easy_strerror(code);
    }
    return response;
}

}  // namespace crest::net
